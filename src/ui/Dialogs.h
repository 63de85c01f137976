// The save file dialog and the application event hook for short-cut keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ui {

class Application;

// A save dialog, or with Purpose Open the same dialog picking an existing file to read.
enum class FileDialogPurpose { Save, Open };

class SaveDialog {
 public:
  explicit SaveDialog(Application& app) : app_(app) {}
  FileDialogPurpose Purpose = FileDialogPurpose::Save;
  std::string DefaultExt;
  std::string Filter;  // "description|pattern" pairs joined by '|'
  std::string FileName;
  std::string InitialDir;
  // Asks the user for a file; true with FileName set (default extension added when the
  // name has none), false when the user cancels.
  bool Execute();

 private:
  Application& app_;
};

// Sees every key before the forms do; a handled key goes no further.
class ApplicationEvents {
 public:
  explicit ApplicationEvents(Application& app);
  ~ApplicationEvents();
  ApplicationEvents(const ApplicationEvents&) = delete;
  ApplicationEvents& operator=(const ApplicationEvents&) = delete;
  std::function<void(uint16_t key, int shift, bool& handled)> OnShortCut;

 private:
  Application& app_;
};

}  // namespace ui
