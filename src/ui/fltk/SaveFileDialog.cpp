#include "ui/fltk/SaveFileDialog.h"

#include <filesystem>
#include <string>

#include "ui/fltk/Fltk.h"
#include "ui/fltk/Labels.h"

namespace ui::fltk {

namespace {

// The texts of FLTK's own chooser (used when the desktop offers none) in the user's language.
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
}

}  // namespace

bool RunSaveFileDialog(SaveDialog& dialog) {
  TranslateChooser();
  Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
  chooser.title("Сохранить как");
  const std::string filter = FileChooserFilter(dialog.Filter);
  if (!filter.empty()) chooser.filter(filter.c_str());
  std::error_code error;
  const std::string directory =
      dialog.InitialDir.empty() ? std::filesystem::current_path(error).string() : dialog.InitialDir;
  chooser.directory(directory.c_str());
  if (!dialog.FileName.empty()) chooser.preset_file(dialog.FileName.c_str());
  chooser.options(Fl_Native_File_Chooser::NO_OPTIONS);
  if (chooser.show() != 0 || !chooser.filename() || !*chooser.filename()) return false;
  dialog.FileName = chooser.filename();
  return true;
}

}  // namespace ui::fltk
