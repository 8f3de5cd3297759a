/*
 * Runs the current test a second time in a child process whose fontconfig setup answers font
 * requests with one unsuitable family. A test first asks UnderHostileDesktopFonts: in the parent
 * it is false, and the test calls RunUnderHostileDesktopFonts; in the child the mark in the
 * environment makes it true, and the test does its real checks. The child's exit code and output
 * then decide the parent's result.
 */
#include "Platform/HostileDesktopFonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "Platform/TestSupport.h"

namespace Varnoth::Platform::Testing {

namespace {

// Its presence alone marks the child; the value is not looked at.
constexpr const char* kChildMark = "VARNOTH_TEST_HOSTILE_DESKTOP_FONTS";
constexpr const char* kAliasedFaces[] = {"Arial", "Tahoma", "Lucida Console", "sans-serif", "Sans", "monospace"};
// A bound for a child that hangs, never a measure.
constexpr int kChildSeconds = 600;

// With a face, the rule replaces that family in a request; with null it has no test, so it applies
// to every request and adds the family at the end of the list. Both names go into the XML
// unescaped, so they must hold no markup characters.
std::string AliasTo(const std::string& family, const char* face) {
  const std::string edit = "<edit name=\"family\" mode=\"" + std::string(face != nullptr ? "assign" : "append_last") +
                           "\" binding=\"strong\"><string>" + family + "</string></edit>";
  if (face == nullptr) return "<match target=\"pattern\">" + edit + "</match>";
  return "<match target=\"pattern\"><test name=\"family\"><string>" + std::string(face) + "</string></test>" + edit +
         "</match>";
}

void WriteHostileConfiguration(const std::filesystem::path& folder) {
  std::string text = "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>" +
                     (folder / "cache").string() + "</cachedir>";
  for (const char* face : kAliasedFaces) text += AliasTo(kHostileFamily, face);
  // The desktop's own last choice for any other face.
  text += AliasTo(kHostileFamily, nullptr);
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // child reads it.
  std::ofstream(folder / "fonts.conf") << text << "</fontconfig>\n";
}

// The family the desktop's own configuration, the one fontconfig started with, gives for `face`.
std::string DesktopFamilyFor(const char* face) {
  FcInit();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
  // The null configuration means the current one. Both substitutions must come before FcFontMatch,
  // which expects a pattern they have prepared.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* family = nullptr;
  std::string answer;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
    // The string belongs to `match`, so it is copied before the pattern is destroyed.
    answer = reinterpret_cast<const char*>(family);
  }
  if (match != nullptr) FcPatternDestroy(match);
  return answer;
}

// Gives the "Suite.Name" form that a gtest filter takes. Needs a running test, as there is no test
// info outside one.
std::string CurrentTestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(test->test_suite_name()) + "." + test->name();
}

}  // namespace

bool UnderHostileDesktopFonts() {
  if (getenv(kChildMark) == nullptr) return false;
  EXPECT_EQ(DesktopFamilyFor("Arial"), kHostileFamily) << "the desktop's font configuration is not the hostile one";
  return true;
}

void RunUnderHostileDesktopFonts(const std::map<std::string, std::string>& environment) {
  std::string pattern = (std::filesystem::temp_directory_path() / "HostileDesktopFonts.XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, hence the writable string.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  WriteHostileConfiguration(folder);
  std::map<std::string, std::string> childEnvironment = environment;
  // Set after the caller's entries are copied, so these three win over entries of the same name.
  childEnvironment["FONTCONFIG_FILE"] = (folder / "fonts.conf").string();
  childEnvironment[kChildMark] = "1";
  childEnvironment["GTEST_FILTER"] = CurrentTestName();
  const std::string outputFile = (folder / "output.txt").string();
  int exitCode = -1;
  {
    CStartedProgram child(std::filesystem::read_symlink("/proc/self/exe").string(),
                          std::filesystem::current_path().string(), childEnvironment, outputFile);
    ASSERT_TRUE(child.IsStarted());
    exitCode = child.WaitForEnd(kChildSeconds);
  }
  std::ifstream file(outputFile);
  const std::string output{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(exitCode, 0) << output;
  // A filter that matches no test also exits with 0, so the output must show that exactly one test
  // passed.
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace Varnoth::Platform::Testing
