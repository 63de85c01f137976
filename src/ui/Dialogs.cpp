/*
 * Runs the save dialog through the backend and ties a short-cut hook's registration to its
 * object's lifetime.
 */
#include "ui/Dialogs.h"

#include "ui/Application.h"

namespace ui {

bool SaveDialog::Execute() {
  if (!app_.GetBackend().RunSaveDialog(app_, *this)) return false;
  const auto slash = FileName.find_last_of("/\\");
  // Only the part after the last slash is searched for a dot, so "my.dir/report" still gains the
  // extension.
  const auto base = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
  if (!DefaultExt.empty() && base.find('.') == std::string::npos) FileName += "." + DefaultExt;
  return true;
}

ApplicationEvents::ApplicationEvents(Application& app) : app_(app) { app_.AddShortCutHook(this); }

ApplicationEvents::~ApplicationEvents() { app_.RemoveShortCutHook(this); }

}  // namespace ui
