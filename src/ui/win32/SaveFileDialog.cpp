#include "ui/win32/SaveFileDialog.h"

#include <vector>

#include "ui/win32/WideText.h"

namespace ui::win32 {

std::wstring DialogFilter(const std::string& filter) {
  if (filter.empty()) return {};
  std::wstring parts = Widen(filter);
  for (wchar_t& c : parts)
    if (c == L'|') c = L'\0';
  return parts + std::wstring(2, L'\0');
}

namespace {

std::wstring CurrentDirectory() {
  std::wstring directory(size_t(GetCurrentDirectoryW(0, nullptr)), L'\0');
  directory.resize(size_t(GetCurrentDirectoryW(DWORD(directory.size()), directory.data())));
  return directory;
}

}  // namespace

// The dialog's default options, so that an existing file is overwritten without a question
// (an open dialog takes only a file that exists).
// It starts in the working directory when no initial directory is given, and leaves the
// working directory where it was: the trace file lives there.
bool RunSaveFileDialog(SaveDialog& dialog, HWND owner) {
  const std::wstring filter = DialogFilter(dialog.Filter);
  const std::wstring directory = dialog.InitialDir.empty() ? CurrentDirectory() : Widen(dialog.InitialDir);
  const std::wstring extension = Widen(dialog.DefaultExt);
  std::vector<wchar_t> name(32768, L'\0');
  const std::wstring preset = Widen(dialog.FileName);
  preset.copy(name.data(), name.size() - 1);

  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  request.nFilterIndex = 1;
  request.lpstrFile = name.data();
  request.nMaxFile = DWORD(name.size());
  request.lpstrInitialDir = directory.c_str();
  request.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (dialog.Purpose == FileDialogPurpose::Open) {
    request.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!GetOpenFileNameW(&request)) return false;
  } else if (!GetSaveFileNameW(&request)) {
    return false;
  }
  dialog.FileName = Narrow(name.data());
  return true;
}

}  // namespace ui::win32
