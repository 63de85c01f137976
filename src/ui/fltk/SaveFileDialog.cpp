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

// The chooser's list of file types: its only choice.
Fl_Choice* TypeList(Fl_Group& group) {
  for (int i = 0; i < group.children(); ++i) {
    if (auto* types = dynamic_cast<Fl_Choice*>(group.child(i))) return types;
    if (Fl_Group* inner = group.child(i)->as_group())
      if (Fl_Choice* types = TypeList(*inner)) return types;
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
  if (Fl_Choice* types = TypeList(window)) {
    if (!filter.empty()) KeepGivenFilters(*types, filter);
    MakeRoomForLabel(*types);
  }
}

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
  if (!dialog.FileName.empty()) chooser.value(dialog.FileName.c_str());
  chooser.show();
  WriteTitleForX(*chooser.newButton->window());
  while (chooser.shown()) app.HandleMessage();
  const char* picked = chooser.value();
  if (!picked || !*picked) return false;
  // A bare name typed in place of the path the field shows is a file of the folder shown.
  const std::filesystem::path name(picked);
  dialog.FileName = name.is_absolute() ? name.string() : (std::filesystem::path(chooser.directory()) / name).string();
  return true;
}

}  // namespace ui::fltk
