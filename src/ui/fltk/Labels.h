// Texts of the model made fit for FLTK: line breaks, menu item labels, file filters.
#pragma once

#include <string>

namespace ui::fltk {

// The text with its CR LF (or lone CR) line breaks as the '\n' FLTK draws lines by.
std::string TextLines(const std::string& text);

// A menu item label that shows the text as it is: '&' would underline the next character.
std::string MenuLabel(const std::string& text);

// A save dialog filter "description|pattern|..." in the form of FLTK's file chooser: its
// entries joined by tabs, each shown as it stands and read for the pattern in its last
// parentheses. A description that ends in its pattern in parentheses ("текстовые(*.txt)")
// is shown as given; any other gets its pattern appended ("Text (*.txt)"). Several patterns
// of one entry ("*.txt;*.log") become one alternative "{*.txt,*.log}".
std::string FileChooserFilter(const std::string& filter);

}  // namespace ui::fltk
