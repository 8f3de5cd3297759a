// The tool windows' fonts are the program's own, whatever the desktop's font configuration holds:
// the faces the windows ask for, and what the desktop's text library (Pango, under GTK's widgets)
// loads for the names it is given.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <string>

#include "Platform/HostileDesktopFonts.h"
#include "ToolFonts.h"

using namespace Varnoth::Platform;
using Varnoth::Platform::Testing::RunUnderHostileDesktopFonts;
using Varnoth::Platform::Testing::UnderHostileDesktopFonts;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// The file the desktop's text library loads for a font description ("Tahoma Bold 13px").
std::string FileLoadedFor(const char* description) {
  PangoFontMap* fonts = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(fonts);
  PangoFontDescription* wanted = pango_font_description_from_string(description);
  PangoFont* font = pango_font_map_load_font(fonts, context, wanted);
  std::string file;
  FcChar8* path = nullptr;
  if (font != nullptr && PANGO_IS_FC_FONT(font) &&
      FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  if (font != nullptr) g_object_unref(font);
  pango_font_description_free(wanted);
  g_object_unref(context);
  return file;
}

}  // namespace

TEST(ToolFontsTest, FacesAndTheDesktopsTextLibraryUseTheProgramsOwnFilesWhateverTheDesktopAliases) {
  struct Face {
    const char* face;
    int weight;
    const char* family;
  };
  const Face faces[] = {
      {"Tahoma", 400, "DejaVu Sans"},          {"Arial", 700, "DejaVu Sans"},
      {"Lucida Console", 400, "DejaVu Sans Mono"}, {"DejaVu Serif", 400, "DejaVu Serif"},
      {"Wingdings", 400, "DejaVu Sans"},
  };
  for (const Face& f : faces) EXPECT_EQ(ResolveFontFace(f.face, 13, f.weight), f.family) << f.face;

  UseProgramFontsOnDesktop();
  struct Loaded {
    const char* description;
    const char* file;
  };
  const Loaded loaded[] = {
      {"Tahoma 13px", "DejaVuSans.ttf"},
      {"Arial Bold 13px", "DejaVuSans-Bold.ttf"},
      {"Lucida Console Italic 8", "DejaVuSansMono-Oblique.ttf"},
      {"DejaVu Serif Bold Italic 10", "DejaVuSerif-BoldItalic.ttf"},
      // GTK's own default and a desktop's face that the program does not have.
      {"Sans 10", "DejaVuSans.ttf"},
      {"Cantarell 11", "DejaVuSans.ttf"},
  };
  for (const Loaded& l : loaded) EXPECT_EQ(FileLoadedFor(l.description), kDejaVu + l.file) << l.description;

  if (!UnderHostileDesktopFonts()) RunUnderHostileDesktopFonts();
}
