#!/usr/bin/env bash
# Makes mv90cfg_<version>_<arch>.deb in the build folder: the programs stripped, their manual
# pages, the desktop entry and icons (all from the build's install rules), the files Debian
# keeps in /usr/share/doc/mv90cfg, and the dependencies dpkg-shlibdeps finds in the programs.
# A new build folder is configured with Debian's build flags (dpkg-buildflags, with all the
# hardening: -O2, fortified functions, stack protector, read-only relocations bound at start);
# an existing one is used as it is. CMake options given after the folder are passed on.
# Installs what it needs when missing: the build's own packages, help2man and dpkg-dev.
# Usage: scripts/package-deb.sh [build-dir] [cmake options...]
set -euo pipefail
umask 022
cd "$(dirname "$0")/.."
build=${1:-build-deb}
shift || true
bash scripts/setup.sh help2man dpkg-dev >&2
for tool in help2man convert dpkg-shlibdeps dpkg-deb dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || { echo "package-deb: $tool is not installed (.ci/run lists the packages)" >&2; exit 1; }
done
version=$(sed -n 's/^project(mv90cfg VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
logged=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
[ "$logged" = "$version" ] || {
  echo "package-deb: the latest entry of packaging/debian/changelog is $logged, the project is at $version: add an entry" >&2
  exit 1
}
arch=$(dpkg --print-architecture)
# The man pages' date and the files' times come from the last commit, so a package made twice
# from one commit is the same.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH

if [ ! -f "$build/CMakeCache.txt" ]; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@"
elif [ $# -gt 0 ]; then
  cmake -S . -B "$build" "$@"
fi
cmake --build "$build" --target help | grep -w mv90cfg >/dev/null || {
  echo "package-deb: $build has no mv90cfg (the window needs libfltk1.3-dev: scripts/setup.sh installs it)" >&2
  exit 1
}
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target mv90cfg mv90ctl mv90sim mv90_man_pages mv90_icons

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Laid out as debhelper would, which is where dpkg-shlibdeps looks for the package's files.
root=$stage/debian/mv90cfg
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
# As dh_strip strips: the symbols, and the compiler's notes that nothing reads.
strip --remove-section=.comment --remove-section=.note "$root"/usr/bin/*
doc=$root/usr/share/doc/mv90cfg
install -d "$doc"
install -m 644 packaging/debian/copyright packaging/debian/README.Debian "$doc"
gzip -9n <packaging/debian/changelog >"$doc/changelog.gz"
gzip -9n "$root"/usr/share/man/man1/*.1

# dpkg-shlibdeps reads the package's name from debian/control, and knows the package's root
# by its DEBIAN folder.
install -d "$root/DEBIAN"
printf 'Source: mv90cfg\n\nPackage: mv90cfg\nArchitecture: any\n' >"$stage/debian/control"
programs=()
for program in mv90cfg mv90ctl mv90sim; do programs+=("-edebian/mv90cfg/usr/bin/$program"); done
depends=$(cd "$stage" && dpkg-shlibdeps -O "${programs[@]}" | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  packaging/debian/control.in >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
chmod 755 "$root"
deb=$(realpath "$build")/mv90cfg_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
