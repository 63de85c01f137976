#include "ui/fltk/Look.h"

#include "ui/fltk/Fltk.h"

namespace ui::fltk {

void ApplyLook() {
  // "Arial" stands for the metric-compatible faces fontconfig knows it by (Liberation Sans,
  // Nimbus Sans, Arimo), all with Cyrillic glyphs and as narrow as the Windows sans faces the
  // forms were laid out for; fontconfig falls back to the default sans face without them.
  Fl::set_font(FL_HELVETICA, " Arial");
  // Of FLTK's schemes, gtk+ comes closest to a Windows dialog: light faces, thin bevels.
  Fl::scheme("gtk+");
  Fl::background(0xF0, 0xF0, 0xF0);
  Fl::background2(0xFF, 0xFF, 0xFF);
  Fl::foreground(0, 0, 0);
  Fl::set_color(FL_SELECTION_COLOR, 0x33, 0x99, 0xFF);
  const Font standard;
  Fl_Tooltip::font(FontFace(standard));
  Fl_Tooltip::size(FontSize(standard));
}

Fl_Font FontFace(const Font& font) {
  const auto& n = font.Name;
  const bool fixed = n.find("Courier") != std::string::npos || n.find("Fixedsys") != std::string::npos ||
                     n.find("Mono") != std::string::npos || n.find("Terminal") != std::string::npos;
  return fixed ? FL_COURIER : FL_HELVETICA;
}

Fl_Fontsize FontSize(const Font& font) { return Fl_Fontsize(font.Height > 0 ? font.Height + 1 : 12); }

int TitleBarW(const std::string& caption) {
  constexpr int SideW = 64;  // the icon, or three buttons with their spacing
  int captionW = 0, captionH = 0;
  fl_font(FL_HELVETICA_BOLD, FontSize(Font{}) + 1);
  fl_measure(caption.c_str(), captionW, captionH, 0);
  return captionW + 2 * SideW;
}

}  // namespace ui::fltk
