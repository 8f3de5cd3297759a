/*
 * Maps requested faces to families among the program's fonts, and makes Pango search those fonts
 * too, so that a resolved family can be found when widgets draw.
 */
#include "ToolFonts.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdio>

#include "Platform/ProgramFonts.h"
#include "ProgramFontConfig.h"

namespace Varnoth::Platform {

std::string ResolveFontFace(const char* face, double /*pixelSize*/, int weight) {
  // Outlives the call, since IsNew decides from it whether the warning below is printed.
  static CUnmappedFaces unmapped;
  std::string requested = face != nullptr ? face : "";
  ProgramFace found = FindProgramFace(requested, weight, false);
  if (found.path.empty()) {
    std::fprintf(stderr, "Tool windows: no font for \"%s\"; the desktop chooses one\n", requested.c_str());
    // Handing back the requested name leaves the choice to the desktop.
    return requested;
  }
  if (!found.mapped && unmapped.IsNew(requested)) {
    std::fprintf(stderr, "Tool windows: \"%s\" is none of the program's fonts; \"%s\" stands in for it\n",
                 requested.c_str(), found.family.c_str());
  }
  return found.family;
}

// GTK's widgets take their fonts from the thread's default Pango font map.
void UseProgramFontsOnDesktop() {
  FcConfig* config = ProgramFontConfig();
  PangoFontMap* fonts = pango_cairo_font_map_get_default();
  // The cast is valid only for a fontconfig-based map; Pango can have other kinds.
  if (config != nullptr && PANGO_IS_FC_FONT_MAP(fonts)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fonts), config);
}

}  // namespace Varnoth::Platform
