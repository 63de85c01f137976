#!/usr/bin/env python3
"""Checks every #include of the given C++ sources against the layering of docs/ARCHITECTURE.md.

Three rules, each breach printed as FILE:LINE: what it breaks:
- a folder includes headers of its own folder and of the folders below it only:
  platform <- ui <- link <- catalog <- config, ft12, modbus <- shell <- dialogs <- app, where the protocol folders,
  which have no window, skip ui; a backend of the forms layer or of the platform layer is seen
  only by itself and by the program built on it;
- a toolkit header (FLTK, the Win32 user interface) only in src/ui/<backend>/;
- the MQTT client library's header only in the gateway's connection to the broker;
- a system header only in src/platform/<os>/ and the simulator's pseudo-terminal front end.
Tests and benches may include any layer. Of them, only the end-to-end tests, the tests of one
system's platform folder and the benches reach the system itself. The test doubles
(tests/doubles/) stand on the platform layer and the simulator's line only; nothing shipped
includes them. The simulator includes none of the program's protocol folders: it is the
independent check of them. mv90ctl's sub-folders stand on its top folder, which sees none of
them; of them only commands/ uses log/.

Usage: scripts/check-layers.py FILE...   (paths relative to the repository's root)
"""
import os
import re
import sys

BELOW_LINK = {"link", "ui", "platform"}
BELOW_SHELL = BELOW_LINK | {"catalog", "config", "ft12", "modbus"}
# The protocol folders have no window: they reach the message loop only through link's engine.
# The catalogue of instrument types stands below both and knows no protocol's code.
PROTOCOL = {"catalog", "link", "platform"}
BELOW_APP = BELOW_SHELL | {"shell", "dialogs"}
# mv90ctl's top folder: the session, options and dispatch its sub-folders share.
CTL = {"app/ctl", "app", "ui/headless"} | BELOW_APP

# Each folder and the folders whose headers it may include (itself among them).
MAY_INCLUDE = {
    "platform": {"platform"},
    "platform/posix": {"platform/posix", "platform"},
    "platform/win32": {"platform/win32", "platform"},
    "ui": {"ui", "platform"},
    "ui/headless": {"ui/headless", "ui", "platform"},
    "ui/fltk": {"ui/fltk", "ui", "platform"},
    "ui/win32": {"ui/win32", "ui", "platform"},
    "link": BELOW_LINK,
    "catalog": {"catalog", "link", "platform"},
    # The configuration files: the catalogue's settings as JSON, no protocol's code.
    "config": {"config", "catalog", "link", "platform"},
    "ft12": {"ft12"} | PROTOCOL,
    "modbus": {"modbus"} | PROTOCOL,
    "shell": {"shell"} | BELOW_SHELL,
    "dialogs": {"dialogs", "shell"} | BELOW_SHELL,
    # What the program entries share (the window programs' wiring) knows no backend.
    "app": {"app"} | BELOW_APP,
    "app/ctl": CTL,
    "app/ctl/decode": {"app/ctl/decode"} | CTL,
    "app/ctl/discover": {"app/ctl/discover"} | CTL,
    "app/ctl/log": {"app/ctl/log"} | CTL,
    "app/ctl/plot": {"app/ctl/plot"} | CTL,
    "app/ctl/commands": {"app/ctl/commands", "app/ctl/log"} | CTL,
    # The gateway reads a pass as the commands do, the addresses as discover does.
    # config and site: configuration files written through the commands' dialogs, a line found as discover finds it.
    "app/ctl/config": {"app/ctl/config", "app/ctl/commands", "app/ctl/discover"} | CTL,
    "app/ctl/serve": {"app/ctl/serve", "app/ctl/commands", "app/ctl/log", "app/ctl/discover"} | CTL,
    "app/fltk": {"app/fltk", "app", "ui/fltk"} | BELOW_APP,
    "app/win32": {"app/win32", "app", "ui/win32"} | BELOW_APP,
    "sim": {"sim", "platform"},
    "tests/doubles": {"tests/doubles", "sim", "platform"},
}
BACKENDS = ("headless", "fltk", "win32")
SYSTEMS = ("posix", "win32")

FLTK = re.compile(r"FL/")
WIN32_UI = re.compile(
    r"(commctrl|commdlg|dlgs|windowsx|winuser|wingdi|uxtheme|richedit|shlobj|shobjidl|dwmapi)\.h$", re.I)
WINDOWS = re.compile(r"windows\.h$", re.I)
# Libraries that are neither the system nor a toolkit: the tests' frameworks and peers, the
# compiler's sanitizer interface, and libpng, which mv90ctl plot writes its pictures with.
LIBRARIES = re.compile(r"(gtest|gmock|benchmark|sanitizer)/|(modbus|png)\.h$")
# The gateway's connection to the broker is the one user of the MQTT client library.
MQTT = re.compile(r"mosquitto\.h$")
MQTT_USER = "src/app/ctl/serve/MosquittoBroker.cpp"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    """The folder a source belongs to: 'link', 'ui/fltk', 'app/ctl', 'app/ctl/log', 'sim',
    'tests/doubles', 'test', or None."""
    parts = path.split("/")
    if parts[:2] == ["tests", "doubles"]:
        return "tests/doubles"
    if parts[0] in ("tests", "bench"):
        return "test"
    if parts[0] == "sim":
        return "sim"
    if parts[0] != "src" or len(parts) < 3:
        return None
    top, sub = parts[1], parts[2] if len(parts) > 3 else None
    if top == "ui" and sub in BACKENDS:
        return "test" if len(parts) > 4 and parts[3] == "tests" else "ui/" + sub
    if top == "platform" and sub in SYSTEMS:
        return "platform/" + sub
    if top == "app" and sub == "ctl" and len(parts) > 4:
        return "app/ctl/" + parts[3]
    if top == "app" and sub:
        return "app/" + sub
    return top


def backend_dir(path):
    """'fltk' or 'win32' when the file lies in src/ui/<backend>/ (its tests included)."""
    parts = path.split("/")
    return parts[2] if len(parts) > 3 and parts[:2] == ["src", "ui"] else None


# The files that may include system headers: the systems' folders, the pty front end, and the
# tests and benches that drive the real system.
SYSTEM_REACHERS = re.compile(
    r"src/platform/(posix|win32)/|sim/PtyFrontEnd\.(cpp|h)$|tests/e2e/|tests/unit/platform_(posix|win32)_|bench/")


def resolve(root, path, header, sources):
    """The repository path of an include: beside the file, under src/ or at the root, else the
    source whose path ends in it (a folder the build adds to the include path), nearest first.
    None for a header from outside the repository."""
    for base in (os.path.dirname(path), "src", ""):
        candidate = os.path.normpath(os.path.join(base, header))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    ends = [s for s in sources if s.endswith("/" + header)]
    return max(ends, key=lambda s: len(os.path.commonpath([s, path])), default=None)


def check_layer(folder, header, target):
    if folder == "test":
        return None
    allowed = MAY_INCLUDE[folder]
    if target in allowed:
        return None
    may = ", ".join(sorted(allowed))
    return f'includes {header} of {target or "no known folder"}: {folder} may include only {may}'


def check_outside(path, header, spelled):
    """A header from outside the repository: the C++ library, a toolkit, the system, a library."""
    backend = backend_dir(path)
    if FLTK.match(header):
        return None if backend == "fltk" else f"toolkit header {spelled} outside src/ui/fltk/"
    if WIN32_UI.search(header):
        return None if backend == "win32" else f"toolkit header {spelled} outside src/ui/win32/"
    if MQTT.match(header):
        return None if path == MQTT_USER else f"MQTT library header {spelled} outside {MQTT_USER}"
    if WINDOWS.search(header) and backend == "win32":
        return None
    if LIBRARIES.match(header) or not (header.endswith(".h") or "/" in header):
        return None  # a library, or the C++ standard library (whose C headers go by <cxxx>)
    if SYSTEM_REACHERS.match(path):
        return None
    return f"system header {spelled} outside src/platform/<os>/ and sim/PtyFrontEnd"


def check_file(root, path, sources):
    folder = folder_of(path)
    if folder is None or (folder != "test" and folder not in MAY_INCLUDE):
        return [f"{path}: a folder the layering does not know; add it to scripts/check-layers.py"]
    breaches = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, header = match.groups()
            spelled = f'"{header}"' if quote == '"' else f"<{header}>"
            ours = resolve(root, path, header, sources)
            breach = check_layer(folder, spelled, folder_of(ours)) if ours else check_outside(path, header, spelled)
            if breach:
                breaches.append(f"{path}:{number}: {breach}")
    return breaches


def main(paths):
    root = os.getcwd()
    breaches = [b for path in paths for b in check_file(root, path, paths)]
    for breach in breaches:
        print(breach)
    print(f"layers: {len(paths)} files, {len(breaches)} breaches")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
