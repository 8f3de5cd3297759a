// The on-screen diagnostics in the real program, drawn off-screen (VARNOTH_RENDER=egl): the
// profiler's statistics over a root that opens nested profile sections, their selection moved by
// keys, and the CPU display's lines. The runs are on the frame-stepped clock (VARNOTH_FRAME_MS), so
// that their figures never follow the machine's speed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/DesktopTestSupport.h"
#include "RunTree.h"

namespace {

using namespace LauncherTesting;

const std::vector<int> kFrameColour = {56, 79, 123};

std::string RunTreeFile(const char* path) {
  std::ifstream in(std::string(RUN_DIR) + "/" + path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The keys of the statistics: N selects the next section, E enters it.
const char kStatisticsKeys[] =
    "CreateProperty(string, Tactor.MappedEvents.N, NextNode)\n"
    "CreateProperty(string, Tactor.MappedEvents.E, EnterNode)\n";

class DiagnosticsRun : public ::testing::Test {
protected:
  DiagnosticsRun() : tree({"StandInRoot"}) {
    tree.WriteFile("Dat/Shaders/Text.fx", RunTreeFile("Dat/Shaders/Text.fx"));
    tree.WriteFile("Dat/Scripts/Input.qxs", kStatisticsKeys);
  }
  // Runs until a little after the screenshot at `frame`; `input` is the input script. A drain that
  // finds input runs no frame: the run ends some drains after the frame is taken. Every drain lasts
  // 20 ms, and a section as long as the clock's readings inside it.
  LauncherRun Run(const std::string& input, int frame, std::map<std::string, std::string> more = {}) {
    tree.WriteFile("input.txt", input);
    std::filesystem::remove(Shot());
    std::map<std::string, std::string> environment{{"VARNOTH_VIDEO", "null"},
                                                   {"VARNOTH_RENDER", "egl"},
                                                   {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()},
                                                   {"VARNOTH_SCREENSHOT", std::to_string(frame) + ":" + Shot().string()},
                                                   {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(frame + 12)},
                                                   {"STANDIN_ROOT_PROFILE", "1"},
                                                   {"VARNOTH_FRAME_MS", "20"}};
    for (const auto& [name, value] : more) environment.insert_or_assign(name, value);
    LauncherRun run = tree.Start(environment);
    return run;
  }
  std::filesystem::path Shot() const { return tree.Folder() / "frame.png"; }

  CRunTree tree;
};

// Rows of the overlay with the stand-in's five processes, the default settings (top 120, left 10,
// font height 8: a title, then 2 × 8 to the headers, 14 per row, 3 × 8 after a table).
constexpr int kLeft = 20;  // the first column
constexpr int kProcessTitle = 120, kSummaryTitle = 230, kHierarchyTitle = 270, kLinearTitle = 338;
constexpr int kFirstChildRow = 300, kSecondChildRow = 314, kFirstLinearRow = 368;

bool IsWhite(const std::vector<int>& p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }
// The selection colour (1, 1, 0, 0.7) over the panel.
bool IsSelection(const std::vector<int>& p) { return p[0] > 170 && p[1] > 170 && p[2] < 110; }

// Pixels of one text line (a band of rows from `top`) that pass `test`, and the rightmost of them.
struct Band {
  int count = 0;
  int right = -1;
};
Band Scan(const CScreenshot& frame, int top, bool (*test)(const std::vector<int>&)) {
  Band band;
  for (int y = top; y < top + 12; ++y)
    for (int x = kLeft; x < 600; ++x)
      if (test(frame.At(x, y))) {
        ++band.count;
        band.right = std::max(band.right, x);
      }
  return band;
}

}  // namespace

TEST_F(DiagnosticsRun, TheStatisticsShowTheirTablesTitlesAndGreenToRedBars) {
  LauncherRun run = Run("2 focus in\n", 12);
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  CScreenshot frame(Shot());
  ASSERT_EQ(frame.Width(), 1024);
  // Only titles are drawn in opaque white.
  for (int title : {kProcessTitle, kSummaryTitle, kHierarchyTitle, kLinearTitle})
    EXPECT_GT(Scan(frame, title, IsWhite).count, 40) << "title at " << title;
  for (int row : {kProcessTitle + 16, kSummaryTitle + 16, kFirstLinearRow})
    EXPECT_EQ(Scan(frame, row, IsWhite).count, 0) << "row at " << row;
  // "PROCESS MANAGER STATS" is wider than "LINEAR STATS".
  EXPECT_GT(Scan(frame, kProcessTitle, IsWhite).right, Scan(frame, kLinearTitle, IsWhite).right + 50);
  // The linear table's first row is the root, the whole frame: its full bar runs from green into red.
  const std::vector<int> start = frame.At(488, kFirstLinearRow + 8), end = frame.At(578, kFirstLinearRow + 8);
  EXPECT_GT(start[1], start[0] + 40) << "green at the start";
  EXPECT_GT(end[0], end[1] + 40) << "red at the end";
  // The half-transparent panel behind the tables, and the frame outside it.
  const std::vector<int> panel = frame.At(8, 300);
  // (Its background and its full fill: two layers at half opacity.)
  EXPECT_NEAR(panel[0], 94, 3);
  EXPECT_NEAR(panel[1], 142, 3);
  EXPECT_NEAR(panel[2], 222, 3);
  EXPECT_EQ(frame.At(700, 300), kFrameColour);
  EXPECT_EQ(frame.At(8, 100), kFrameColour);
}

TEST_F(DiagnosticsRun, KeysMoveTheSelectedRowAndEnterIt) {
  struct Case {
    const char* input;
    int selectedRow;  // 0: none in the two child rows
    const char* what;
  };
  const Case cases[] = {
      {"2 focus in\n", kFirstChildRow, "the first child is selected at first"},
      {"2 focus in\n4 key down N\n6 key up N\n", kSecondChildRow, "NextNode"},
      {"2 focus in\n4 key down N\n6 key up N\n9 key down N\n11 key up N\n", kFirstChildRow, "NextNode wraps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRun run = Run(c.input, 16);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    CScreenshot frame(Shot());
    ASSERT_EQ(frame.Width(), 1024);
    int other = c.selectedRow == kFirstChildRow ? kSecondChildRow : kFirstChildRow;
    EXPECT_GT(Scan(frame, c.selectedRow, IsSelection).count, 30);
    EXPECT_EQ(Scan(frame, other, IsSelection).count, 0);
  }
  // Entering the selected section names it in the title: "[Physics]" is wider than "[Root]".
  const int rootTitle = Scan(CScreenshot(Shot()), kHierarchyTitle, IsWhite).right;
  LauncherRun run = Run("2 focus in\n4 key down N\n6 key up N\n9 key down E\n11 key up E\n", 16);
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_GT(Scan(CScreenshot(Shot()), kHierarchyTitle, IsWhite).right, rootTitle + 5);
}


// Drains of 250 ms: the display's first second has passed by the fourth drain and its first sample
// by the eighth.
TEST_F(DiagnosticsRun, TheCPUDisplayWritesALinePerProcessUpFromTheBottom) {
  LauncherRun run = Run("2 focus in\n", 16, {{"STANDIN_ROOT_CPU", "1"}, {"VARNOTH_FRAME_MS", "250"}});
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  CScreenshot frame(Shot());
  ASSERT_EQ(frame.Width(), 1024);
  // Line i lies at 1 − i / 35 of the height, in yellow whitening with the use: red and green full.
  auto isLine = [](const std::vector<int>& p) { return p[0] > 200 && p[1] > 200; };
  for (int i = 1; i <= 6; ++i) {
    const int top = static_cast<int>(768.0 * (1.0 - i / 35.0));
    int lit = 0;
    for (int y = top; y < top + 18; ++y)
      for (int x = 0; x < 400; ++x) lit += isLine(frame.At(x, y)) ? 1 : 0;
    EXPECT_GT(lit, 100) << "line " << i;
  }
}

int DifferingPixels(const CScreenshot& a, const CScreenshot& b) {
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += a.At(x, y) != b.At(x, y) ? 1 : 0;
  return differing;
}

// The statistics overlay and the CPU display drawn at one frame: everything they show is a function
// of the frame number, so two runs draw the same pixels. The frame is kept as
// output/DiagnosticsOnTheSteppedClock.png.
TEST_F(DiagnosticsRun, TheOverlayAndTheCPUDisplayAtAFrameAreTheSameInEveryRun) {
  std::vector<CScreenshot> frames;
  for (int i = 0; i < 2; ++i) {
    LauncherRun run = Run("2 focus in\n", 16, {{"STANDIN_ROOT_CPU", "1"}, {"VARNOTH_FRAME_MS", "250"}});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    frames.emplace_back(Shot());
    ASSERT_EQ(frames.back().Width(), 1024);
  }
  std::filesystem::create_directories("output");
  std::filesystem::copy_file(Shot(), "output/DiagnosticsOnTheSteppedClock.png",
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(frames[1].Width(), frames[0].Width());
  ASSERT_EQ(frames[1].Height(), frames[0].Height());
  EXPECT_EQ(DifferingPixels(frames[0], frames[1]), 0);

  // The shares of the processor are the processes' readings of the cycle counter: the root's Exec
  // holds the 16 of its four sections besides its own pair, 17 reading steps of the 22 of all six
  // processes (77.27 %); every other process has one (4.55 %).
  const CScreenshot& frame = frames[0];
  const std::vector<int> barBackground = {72, 96, 136};
  auto processBar = [](int row) { return kProcessTitle + 16 + 14 * (row + 1) + 8; };
  const std::vector<int> rootStart = frame.At(262, processBar(0)), rootInside = frame.At(330, processBar(0));
  EXPECT_GT(rootStart[1], rootStart[0] + 100) << "the root's bar starts green";
  EXPECT_GT(rootInside[0], rootInside[1] + 30) << "and reddens by three quarters";
  EXPECT_EQ(frame.At(337, processBar(0)), barBackground) << "past 77 % the bar is empty";
  for (int row = 1; row < 6; ++row) {
    EXPECT_GT(frame.At(262, processBar(row))[1], 150) << "row " << row;
    EXPECT_EQ(frame.At(266, processBar(row)), barBackground) << "past 5 %, row " << row;
  }
  // The CPU display's lines, from the bottom: yellow whose blue is 2.55 times the use, the root's
  // text in 0xFFFFFFC5 (77.27 %), the others' in 0xFFFFFF0B (4.55 %). Only the glyphs' fully covered
  // pixels show the colour unblended.
  for (int i = 1; i <= 6; ++i) {
    const std::vector<int> colour = {255, 255, i == 1 ? 0xC5 : 0x0B};
    const int top = static_cast<int>(768.0 * (1.0 - i / 35.0));
    int covered = 0, other = 0;
    for (int y = top; y < std::min(top + 18, 768); ++y)
      for (int x = 0; x < 450; ++x) {
        const std::vector<int> p = frame.At(x, y);
        if (p[0] == 255 && p[1] == 255) ++(p == colour ? covered : other);
      }
    EXPECT_GT(covered, 150) << "line " << i;
    EXPECT_EQ(other, 0) << "line " << i;
  }
}

// The clock is chosen before anything runs: a value that is not a positive whole number stops the
// program at its start, naming the switch.
TEST_F(DiagnosticsRun, ABadFrameStepStopsTheProgramAtItsStart) {
  for (const char* value : {"0", "-16", "16ms", "1.5", " 16", "sixteen", "4294967296"}) {
    LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"}, {"VARNOTH_RENDER", "egl"}, {"VARNOTH_FRAME_MS", value},
                                  {"VARNOTH_EXIT_AFTER_FRAMES", "5"}});
    EXPECT_EQ(run.exitCode, 1) << value;
    EXPECT_THAT(run.errorOutput, ::testing::HasSubstr(std::string("VARNOTH_FRAME_MS=\"") + value +
                                                       "\" is not a positive whole number of milliseconds"));
    EXPECT_THAT(run.log, ::testing::IsEmpty()) << value;
  }
}

std::string TreeFile(const CRunTree& tree, const char* path) {
  std::ifstream in(tree.Folder() / path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The bar effect is written only when the data folder lacks it as the display writes it, so that a
// read-only data folder that holds it is enough.
TEST_F(DiagnosticsRun, TheBarEffectIsWrittenOnlyWhenMissingOrDifferent) {
  const char* effect = "Dat/Shaders/SimpleBar.fx";
  tree.WriteBarEffect();
  const std::string expected = TreeFile(tree, effect);
  const auto written = std::filesystem::last_write_time(tree.Folder() / effect);
  ASSERT_EQ(Run("2 focus in\n", 5).exitCode, 0);
  EXPECT_EQ(std::filesystem::last_write_time(tree.Folder() / effect), written) << "left as it was";

  tree.WriteFile(effect, "technique Old { pass p0 { Lighting = false; } }");
  ASSERT_EQ(Run("2 focus in\n", 5).exitCode, 0);
  EXPECT_EQ(TreeFile(tree, effect), expected);
}

// More rows than bars: the rows beyond them keep their texts, and the panel its bar.
TEST_F(DiagnosticsRun, MoreRowsThanBarsKeepTheirTextsAndThePanel) {
  LauncherRun run = Run("2 focus in\n", 8, {{"STANDIN_ROOT_PROFILE", "2"}});
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  CScreenshot frame(Shot());
  ASSERT_EQ(frame.Width(), 1024);
  EXPECT_GT(Scan(frame, kHierarchyTitle, IsWhite).count, 40);
  // The panel behind the tables reaches below the last of the 150 rows of the hierarchy.
  const std::vector<int> panel = frame.At(8, 700);
  EXPECT_NEAR(panel[0], 94, 3);
  EXPECT_NEAR(panel[2], 222, 3);
}

// The same overlay on a desktop (a virtual X server): the window's own GL context, not EGL.
TEST(LauncherDesktopDiagnostics, TheStatisticsShowTheirTitlesInTheWindowsFrames) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    if (Varnoth::Platform::Testing::DesktopIsRequired()) FAIL() << "No display";
    GTEST_SKIP() << "No display";
  }
  CRunTree tree({"StandInRoot"});
  tree.WriteFile("Dat/Shaders/Text.fx", RunTreeFile("Dat/Shaders/Text.fx"));
  const std::filesystem::path shot = tree.Folder() / "frame.png";
  LauncherRun run = tree.Start({{"VARNOTH_SCREENSHOT", "12:" + shot.string()},
                                {"VARNOTH_EXIT_AFTER_FRAMES", "40"},
                                {"STANDIN_ROOT_PROFILE", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  CScreenshot frame(shot);
  ASSERT_EQ(frame.Width(), 1024);
  for (int title : {kProcessTitle, kSummaryTitle, kHierarchyTitle, kLinearTitle})
    EXPECT_GT(Scan(frame, title, IsWhite).count, 40) << "title at " << title;
  EXPECT_GT(Scan(frame, kFirstChildRow, IsSelection).count, 30);
}
