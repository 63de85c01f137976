#include "ui/fltk/SaveFileDialog.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "ui/fltk/Fltk.h"
#include "ui/fltk/Labels.h"
#include "ui/fltk/Look.h"
#include "ui/fltk/WindowTitle.h"

namespace ui::fltk {

namespace {

// The chooser's texts in the user's language, whatever the locale.
void TranslateChooser() {
  Fl_File_Chooser::filename_label = "Имя файла:";
  Fl_File_Chooser::show_label = "Тип файлов:";
  Fl_File_Chooser::save_label = "Сохранить";
  Fl_File_Chooser::all_files_label = "Все файлы (*)";
  Fl_File_Chooser::custom_filter_label = "Свой фильтр";
  Fl_File_Chooser::existing_file_label = "Выберите существующий файл.";
  Fl_File_Chooser::favorites_label = "Избранное";
  Fl_File_Chooser::add_favorites_label = "Добавить в избранное";
  Fl_File_Chooser::manage_favorites_label = "Управление избранным";
  Fl_File_Chooser::filesystems_label = "Файловые системы";
  Fl_File_Chooser::new_directory_label = "Имя новой папки:";
  Fl_File_Chooser::new_directory_tooltip = "Создать новую папку";
  Fl_File_Chooser::preview_label = "Просмотр";
  Fl_File_Chooser::hidden_label = "Скрытые файлы";
  fl_cancel = "Отмена";
  fl_close = "Закрыть";  // the chooser's alert of a file that does not exist
}

// The forms' font size on every label and text of the chooser.
void ApplyFontSize(Fl_Widget& widget, Fl_Fontsize size) {
  widget.labelsize(size);
  if (auto* input = dynamic_cast<Fl_Input_*>(&widget)) input->textsize(size);
  if (auto* menu = dynamic_cast<Fl_Menu_*>(&widget)) menu->textsize(size);
  if (auto* browser = dynamic_cast<Fl_Browser_*>(&widget)) browser->textsize(size);
  if (Fl_Group* group = widget.as_group())
    for (int i = 0; i < group->children(); ++i) ApplyFontSize(*group->child(i), size);
}

// The first widget of kind W inside group, in drawing order: the chooser's only choice (the
// list of file types), its name field, its Save button.
template <class W>
W* Find(Fl_Group& group) {
  for (int i = 0; i < group.children(); ++i) {
    if (auto* widget = dynamic_cast<W*>(group.child(i))) return widget;
    if (Fl_Group* inner = group.child(i)->as_group())
      if (W* widget = Find<W>(*inner)) return widget;
  }
  return nullptr;
}

// The list offers the given filters only, as a Windows dialog does, not the "all files" and
// "own filter" entries FLTK adds after them.
void KeepGivenFilters(Fl_Choice& types, const std::string& filter) {
  const int given = int(std::count(filter.begin(), filter.end(), '\t')) + 1;
  while (types.size() - 1 > given) types.remove(given);
}

// FLTK places the list for a label as short as "Show:"; it is moved right to start after its
// label, its right edge kept.
void MakeRoomForLabel(Fl_Choice& types) {
  constexpr int Margin = 10, Gap = 6;
  int labelW = 0, labelH = 0;
  fl_font(types.labelfont(), types.labelsize());
  fl_measure(types.label(), labelW, labelH, 0);
  const int left = Margin + labelW + Gap;
  if (left > types.x()) types.resize(left, types.y(), types.x() + types.w() - left, types.h());
}

// The forms' look and a Windows save dialog's buttons and file types.
void FitToForms(Fl_File_Chooser& chooser, const std::string& filter, bool open) {
  chooser.ok_label(open ? "Открыть" : Fl_File_Chooser::save_label);
  Fl_Window& window = *chooser.newButton->window();
  ApplyFontSize(window, FontSize(Font{}));
  if (Fl_Choice* types = Find<Fl_Choice>(window)) {
    if (!filter.empty()) KeepGivenFilters(*types, filter);
    MakeRoomForLabel(*types);
  }
}

// The «Имя файла» field holds what the user types, as in a Windows dialog: a name, a name
// relative to the folder shown, or a full path. FLTK's chooser would make every keystroke an
// absolute path against the working folder and write the folder into the field whenever it
// lists one; its field callback is replaced, and a folder it writes there gives way to the
// name kept.
class NameField {
 public:
  NameField(Fl_File_Chooser& chooser, const std::string& name)
      : chooser_(chooser),
        field_(*Find<Fl_File_Input>(*chooser.newButton->window())),
        ok_(*Find<Fl_Return_Button>(*chooser.newButton->window())),
        kept_(name) {
    field_.callback(Edited, this);
    field_.when(FL_WHEN_CHANGED | FL_WHEN_ENTER_KEY_ALWAYS);
    Show(kept_);
  }
  // After each pass of messages: a folder the chooser wrote over the name gives way to it; a
  // file picked from the list is the new name.
  void Follow() {
    const std::string now = field_.value();
    if (now == kept_) return;
    if (std::filesystem::path(now) == std::filesystem::path(chooser_.directory()) / "")
      Show(kept_);
    else
      kept_ = now;
  }
  // The file named, relative to the folder shown; empty for none.
  std::string Path() const {
    if (kept_.empty()) return {};
    const std::filesystem::path name(kept_);
    return name.is_absolute() ? name.string() : (std::filesystem::path(chooser_.directory()) / name).string();
  }

 private:
  void Show(const std::string& name) {
    field_.value(name.c_str());
    field_.position(field_.size());
    if (name.empty())
      ok_.deactivate();
    else
      ok_.activate();
  }
  // Enter on a folder opens it; on a file it saves, as the Save button does.
  static void Edited(Fl_Widget*, void* self) { static_cast<NameField*>(self)->Edited(); }
  void Edited() {
    kept_ = field_.value();
    if (kept_.empty())
      ok_.deactivate();
    else
      ok_.activate();
    const bool enter = Fl::event() == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter);
    if (!enter || kept_.empty()) return;
    std::error_code error;
    if (const std::string path = Path(); std::filesystem::is_directory(path, error)) {
      kept_.clear();
      chooser_.directory(path.c_str());
      Show(kept_);
    } else {
      ok_.do_callback();
    }
  }

  Fl_File_Chooser& chooser_;
  Fl_File_Input& field_;
  Fl_Return_Button& ok_;
  std::string kept_;
};

}  // namespace

bool RunSaveFileDialog(Application& app, SaveDialog& dialog) {
  TranslateChooser();
  std::error_code error;
  const std::string directory =
      dialog.InitialDir.empty() ? std::filesystem::current_path(error).string() : dialog.InitialDir;
  const std::string filter = FileChooserFilter(dialog.Filter);
  Fl_Group::current(nullptr);
  const bool open = dialog.Purpose == FileDialogPurpose::Open;
  Fl_File_Chooser chooser(directory.c_str(), filter.empty() ? nullptr : filter.c_str(),
                          open ? Fl_File_Chooser::SINGLE : Fl_File_Chooser::CREATE, open ? "Открыть" : "Сохранить как");
  FitToForms(chooser, filter, open);
  NameField name(chooser, dialog.FileName);
  chooser.show();
  WriteTitleForX(*chooser.newButton->window());
  while (chooser.shown()) {
    app.HandleMessage();
    name.Follow();
  }
  if (!chooser.value() || name.Path().empty()) return false;
  dialog.FileName = name.Path();
  return true;
}

}  // namespace ui::fltk
