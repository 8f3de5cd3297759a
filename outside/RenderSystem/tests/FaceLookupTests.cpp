// Face names resolve to the program's own DejaVu files, whatever the desktop's font configuration
// holds: under the machine's own and under one that aliases the program's faces to DejaVu Serif.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/HostileDesktopFonts.h"
#include "fonts/FaceLookup.h"
#include "support/RecordingLogger.h"

using namespace Varnoth;
using Varnoth::Platform::Testing::RunUnderHostileDesktopFonts;
using Varnoth::Platform::Testing::UnderHostileDesktopFonts;

namespace {

// The closing slash lets file names be appended directly.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Counts the lines that contain the text, not its occurrences, and the search heeds case.
int LinesNaming(const RecordingLogger& logger, const std::string& what) {
  return static_cast<int>(std::count_if(logger.lines.begin(), logger.lines.end(),
                                        [&](const std::string& line) { return line.find(what) != std::string::npos; }));
}

}  // namespace

TEST(FaceLookupTest, FaceNamesResolveToTheProgramsOwnFilesWhateverTheDesktopAliases) {
  struct Case {
    const char* face;
    bool bold;
    bool italic;
    const char* file;
    const char* family;
  };
  // The rows cover the faces mapped to each family, the four styles, a name in lower case, the
  // family names themselves, and unknown or empty names, which fall back to DejaVu Sans in the
  // style asked for.
  const Case cases[] = {
      {"Arial", false, false, "DejaVuSans.ttf", "DejaVu Sans"},
      {"arial", true, false, "DejaVuSans-Bold.ttf", "DejaVu Sans"},
      {"Arial", false, true, "DejaVuSans-Oblique.ttf", "DejaVu Sans"},
      {"Tahoma", false, false, "DejaVuSans.ttf", "DejaVu Sans"},
      {"Tahoma", true, true, "DejaVuSans-BoldOblique.ttf", "DejaVu Sans"},
      {"Lucida Console", false, false, "DejaVuSansMono.ttf", "DejaVu Sans Mono"},
      {"Courier New", true, false, "DejaVuSansMono-Bold.ttf", "DejaVu Sans Mono"},
      {"DejaVu Sans", false, false, "DejaVuSans.ttf", "DejaVu Sans"},
      {"DejaVu Sans Mono", false, true, "DejaVuSansMono-Oblique.ttf", "DejaVu Sans Mono"},
      {"DejaVu Serif", true, false, "DejaVuSerif-Bold.ttf", "DejaVu Serif"},
      {"serif", false, true, "DejaVuSerif-Italic.ttf", "DejaVu Serif"},
      // Names that are none of the program's.
      {"Wingdings", false, false, "DejaVuSans.ttf", "DejaVu Sans"},
      {"Nimbus Sans", true, true, "DejaVuSans-BoldOblique.ttf", "DejaVu Sans"},
      {"", false, false, "DejaVuSans.ttf", "DejaVu Sans"},
  };
  RecordingLogger logger;
  // The logger is declared first so that it outlives the scope that hands it to the kernel.
  KernelLoggerScope logging(&logger);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
    const Render::CFaceFile file = Render::FindFaceFile(c.face, c.bold, c.italic);
    EXPECT_EQ(file.path, kDejaVu + c.file);
    EXPECT_EQ(file.index, 0);
    EXPECT_EQ(file.family, c.family);
    // A face counts as substituted when the family found is not exactly the name asked for:
    // "Arial" and "serif" do, "DejaVu Sans" does not.
    EXPECT_EQ(file.substituted, file.family != c.face);
  }
  // The check keeps a run that is already under the hostile configuration from starting yet
  // another one.
  if (!UnderHostileDesktopFonts()) RunUnderHostileDesktopFonts();
}

// Each name the program does not know is warned about once, whatever the style and the case asked.
TEST(FaceLookupTest, ANameThatIsNoneOfTheProgramsIsWarnedAboutOnce) {
  RecordingLogger logger;
  KernelLoggerScope logging(&logger);
  // Eight lookups may leave only two warnings. "Comic Neue" comes first, so the warning carries
  // that spelling; its lower-case twin and the whole bold round must stay silent.
  for (bool bold : {false, true}) {
    for (const char* face : {"Comic Neue", "comic neue", "Webdings", "Arial"}) Render::FindFaceFile(face, bold, false);
  }
  EXPECT_EQ(LinesNaming(logger, "\"Comic Neue\" is none of the program's fonts: \"DejaVu Sans\" stands in for it"), 1);
  // The search heeds case, so this would find a second warning in the other spelling.
  EXPECT_EQ(LinesNaming(logger, "comic neue"), 0);
  EXPECT_EQ(LinesNaming(logger, "\"Webdings\""), 1);
  EXPECT_EQ(LinesNaming(logger, "Arial"), 0) << "a face the program maps is no surprise";
  EXPECT_EQ(logger.lines.size(), 2u);
  // The prefix shows that each line was logged as a warning and not as an error.
  for (const std::string& line : logger.lines) EXPECT_EQ(line.rfind("Warning: ", 0), 0u) << line;
}
