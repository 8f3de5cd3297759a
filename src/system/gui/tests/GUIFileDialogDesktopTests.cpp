// The file dialogs in the real program: the stand-in root loads the file-dialog test panel of the
// tests' data folder (FileDialogPanel.Grob.qxx, whose header lists each place) under the shipped
// window manager. Its probe is the dialogs' owner (FileDialogProbe.h): it opens one of them
// modally, as a plug-in does, logs what it hears and reads, and every entry the dialog lists. The
// dialogs list an album written into the run tree, which the program mounts as the root of its
// virtual file system: mixed-case names, sub-folders and image files of every kind, some of them
// bad. On a desktop (a virtual X server) real pointer presses and keys through XTest reach the
// dialog; each step waits on what the program logged. Without a display, the input script clicks
// at known frames and a later frame's screenshot shows the preview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GUIRunTree.h"
#include "ImageFiles.h"
#include "PanelRun.h"
#include "RunTree.h"
#include "ScreenChecks.h"

namespace {

using namespace LauncherTesting;
using namespace GUITesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char kPanel[] = "Dat/Test/FileDialogPanel.Grob.qxx";
const char kReady[] = "PROBE ready FileDialogPanel with ";

// ---------------------------------------------------------------------------------------------------
// The album: a folder of the run tree, which the program mounts as its root.

const char kAlbum[] = "Album/";

// Four quarters of known colours, so that a picture turned or mirrored shows it.
const Rgb kTopLeft = {220, 40, 40}, kTopRight = {40, 200, 60}, kBottomLeft = {40, 60, 220}, kBottomRight = {240, 220, 40};

struct Picture {
  const char* name;
  int width, height;
};
const Picture kTga = {"Beach.tga", 400, 200};  // wider than the box: scaled to its width
const Picture kJpeg = {"cave.jpg", 50, 80};    // smaller than the box: kept
const Picture kBmp = {"Dune.bmp", 120, 300};   // taller than the box: scaled to its height
const Picture kGif = {"forest.GIF", 64, 64};   // kept; its extension in capitals

Varnoth::Image::Testing::CPixels Quarters(const Picture& picture) {
  Varnoth::Image::Testing::CPixels pixels{picture.width, picture.height, {}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const bool right = x >= picture.width / 2, bottom = y >= picture.height / 2;
      const Rgb& c = bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
      pixels.bgra.insert(pixels.bgra.end(), {static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[1]),
                                             static_cast<std::uint8_t>(c[0]), 255});
    }
  }
  return pixels;
}

// The pictures, a PNG (not among the kinds the preview shows), a DDS file and a JPEG cut short
// (which nothing reads), mixed-case names in two folders, a file without an extension (which
// "*.*" does not list) and one of another kind.
void AddAlbumFiles(CRunTree& tree) {
  using namespace Varnoth::Image::Testing;
  const std::string album = kAlbum;
  tree.WriteFile(album + kTga.name, TgaFile(Quarters(kTga)));
  tree.WriteFile(album + kJpeg.name, JpegFile(Quarters(kJpeg)));
  tree.WriteFile(album + kBmp.name, BmpFile(Quarters(kBmp)));
  tree.WriteFile(album + kGif.name, GifFile(Quarters(kGif)));
  tree.WriteFile(album + "glacier.png", PngFile(Quarters({"", 64, 64})));
  tree.WriteFile(album + "Beach.dds", DdsHeader(64, 64));
  tree.WriteFile(album + "cave_cut.jpg", CutShort(JpegFile(Quarters({"", 64, 64}))));
  tree.WriteFile(album + "sketches/deep.tga", TgaFile(Quarters({"", 8, 8})));
  tree.WriteFile(album + "Zoo/Lion.txt", "roar");
  tree.WriteFile(album + "notes.txt", "a note");
  tree.WriteFile(album + "README", "no extension");
}

// Every entry of the album, as the dialogs list it with the mask "*.*": "../", the folders, then
// the files, each in the directory's order (names compared without regard to case).
const std::vector<std::string> kAlbumFolders = {"../", "sketches/", "Zoo/"};
const std::vector<std::string> kAlbumFiles = {"Beach.dds", "Beach.tga", "cave.jpg",    "cave_cut.jpg",
                                              "Dune.bmp",  "forest.GIF", "glacier.png", "notes.txt"};

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// ---------------------------------------------------------------------------------------------------
// The dialogs' places on the screen (FileDialogPanel.Grob.qxx).

struct DialogPlaces {
  const char* name;
  int rowLeft, rowsTop;  // the list's first row
  BaseRect image, nameBox, ok, cancel;
};
const int kRowHeight = 17;
const DialogPlaces kFast = {"Fast", 65, 80, {280, 80, 440, 240}, {64, 292, 440, 316}, {240, 324, 336, 354}, {344, 324, 440, 354}};
const DialogPlaces kOlder = {"Older", 525, 80, {740, 80, 900, 240}, {524, 292, 900, 316}, {700, 324, 796, 354}, {804, 324, 900, 354}};

int MidX(const BaseRect& rect) { return (rect.left + rect.right) / 2; }
int MidY(const BaseRect& rect) { return (rect.top + rect.bottom) / 2; }

// ---------------------------------------------------------------------------------------------------
// Starting the program.

// The owner opens `dialog` after writing `writes` ("<property>=<value>,..."); the probe logs the
// dialog's folder, name, state and preview box as they change.
std::map<std::string, std::string> DialogStart(const DialogPlaces& dialog, const std::string& writes) {
  const std::string d = dialog.name;
  std::map<std::string, std::string> environment = PanelsStart("", kPanel);
  environment.insert({{"VARNOTH_FRAME_MS", "20"},
                      {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"},
                      {"STANDIN_PROBE_DIALOG", d},
                      {"STANDIN_PROBE_DIALOG_WRITES", writes},
                      {"STANDIN_PROBE_VALUES", d + ":FileSelectorData.sCurrentDir," + d + ":FileSelectorData.sSelectedFile," + d +
                                                   ":LocalState.bVisible," + d + "/Caption:sText," + d + "/Image:p3Position," +
                                                   d + "/Image:ControlSize.fHScale," + d + "/Image:ControlSize.fVScale," + d +
                                                   "/Image:ControlForms.soRepresentationNormal.soShader0.bitmap"}});
  return environment;
}

void AddDialogPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
  AddAlbumFiles(tree);
}

// The entries of the dialog's last complete listing among `lines` (LIST lines, FileListSpy.h).
std::vector<std::string> Listing(const std::vector<std::string>& lines, const std::string& dialog) {
  std::vector<std::string> entries;
  const std::string added = "LIST " + dialog + " + ";
  for (const std::string& line : lines) {
    if (line == "LIST " + dialog + " cleared") entries.clear();
    if (line.starts_with(added)) entries.push_back(line.substr(added.size()));
  }
  return entries;
}

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopFileDialog : public CPanelDesktopTest {
protected:
  GUIDesktopFileDialog() { AddDialogPanel(tree); }

  // The dialog open on `folder`; false when the program or the dialog did not come.
  bool Open(const DialogPlaces& dialog, const std::string& folder, const std::string& writes = "") {
    std::map<std::string, std::string> environment =
        DialogStart(dialog, "FileSelectorData.sCurrentDir=" + folder + (writes.empty() ? "" : "," + writes));
    // Two presses in one place make a double click however long apart they come.
    environment.erase("SDL_MOUSE_DOUBLE_CLICK_RADIUS");
    environment["SDL_MOUSE_DOUBLE_CLICK_TIME"] = "86400000";
    places = &dialog;
    return StartPanelWithPointerAside(environment, kReady) && !Await("PROBE opened " + std::string(dialog.name)).empty() &&
           !AwaitFolder(folder).empty();
  }

  // Once the dialog lists `folder`: its folder shows in the frame after the refill.
  std::string AwaitFolder(const std::string& folder) {
    return Await("VALUE " + std::string(places->name) + " FileSelectorData.sCurrentDir=" + folder + " in frame");
  }
  std::string AwaitName(const std::string& name) {
    return Await("VALUE " + std::string(places->name) + " FileSelectorData.sSelectedFile=" + name + " in frame");
  }
  std::vector<std::string> ListedNow() const { return Listing(Since(0, {"LIST "}), places->name); }

  void ClickRow(int row) {
    MoveTo(places->rowLeft + 10, places->rowsTop + row * kRowHeight + kRowHeight / 2);
    Click();
  }
  // The second press in the same place makes the double click.
  void DoubleClickRow(int row) {
    ClickRow(row);
    Click();
  }
  void ClickButton(const BaseRect& button, const std::string& name) {
    MoveTo(MidX(button), MidY(button));
    Await("MSG MouseInMsg " + name);
    Click();
  }
  // The press gives the name box the focus, with the caret after the text.
  void ClickNameBox() {
    MoveTo(places->nameBox.right - 4, MidY(places->nameBox));
    Click();
    Await("MSG SetFocusMsg EditBox");
  }
  // Types `text` into the focused box as a person does on a US keyboard, and waits until the
  // dialog's name reads it.
  void Type(const std::string& text) {
    Mark();
    for (char c : text) {
      const bool shifted = (c >= 'A' && c <= 'Z') || c == ':';
      if (shifted) x.PressKey("Shift_L");
      x.TapKey(KeyOf(c).c_str());
      if (shifted) x.ReleaseKey("Shift_L");
    }
    AwaitName(text);
  }
  static std::string KeyOf(char c) {
    switch (c) {
      case '.': return "period";
      case '/': return "slash";
      case ':': return "semicolon";
      case '_': return "minus";
      default: return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
  }
  // Backspace until the name box is empty.
  void Erase(std::size_t characters) {
    Mark();
    for (std::size_t i = 0; i < characters; ++i) x.TapKey("BackSpace");
    AwaitName("");
  }

  const DialogPlaces* places = &kFast;
};

}  // namespace

// Shown modally on a folder, the dialog lists "../", the folders with "/" and the files that match
// its mask, each in the directory's order, and gives the name box the focus.
// The owner hears "FileSelected" with no name for each listing.
TEST_F(GUIDesktopFileDialog, ShownModallyTheFastSelectorListsTheFolderAndFocusesTheNameBox) {
  struct Case {
    const char* what;
    std::string writes;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"every file with a dot", "", Joined(kAlbumFolders, kAlbumFiles)},
      {"every file", "FileSelectorData.sMask=*", Joined(kAlbumFolders, {"Beach.dds", "Beach.tga", "cave.jpg", "cave_cut.jpg",
                                                                         "Dune.bmp", "forest.GIF", "glacier.png", "notes.txt",
                                                                         "README"})},
      {"the mask's files", "FileSelectorData.sMask=*.JPG", Joined(kAlbumFolders, {"cave.jpg", "cave_cut.jpg"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Open(kFast, kAlbum, c.writes));
    EXPECT_EQ(ListedNow(), c.listed);
    EXPECT_THAT(Since(0, {"MSG SetFocusMsg"}), ::testing::Contains("MSG SetFocusMsg EditBox"));
    EXPECT_THAT(Since(0, {"PROBE FileSelected"}), ::testing::Each("PROBE FileSelected Fast dir=Album/ file= folder=false shown=true"));
    End();
  }
}

// A double click on a folder enters it; on "../" it goes back, up to the root, which has no "../".
// Walking among folders tells the owner of each new listing and of nothing else.
TEST_F(GUIDesktopFileDialog, ADoubleClickEntersAFolderAndUpGoesBackToTheRoot) {
  ASSERT_TRUE(Open(kFast, kAlbum));
  DoubleClickRow(1);
  AwaitFolder("Album/sketches/");
  EXPECT_THAT(ListedNow(), ElementsAre("../", "deep.tga"));
  DoubleClickRow(0);
  AwaitFolder(kAlbum);
  EXPECT_EQ(ListedNow(), Joined(kAlbumFolders, kAlbumFiles));
  DoubleClickRow(0);
  AwaitFolder("");
  const std::vector<std::string> root = ListedNow();
  ASSERT_FALSE(root.empty());
  EXPECT_NE(root.front(), "../");
  EXPECT_THAT(root, ::testing::Contains("Album/"));
  EXPECT_THAT(root, ::testing::Contains("Dat/"));
  EXPECT_THAT(Since(0, {"PROBE OKButton", "PROBE CancelButton", "EVENT geOKButton", "EVENT geEndModal"}), IsEmpty());
  const std::vector<std::string> heard = Since(0, {"PROBE FileSelected"});
  EXPECT_THAT(heard, ::testing::Contains("PROBE FileSelected Fast dir=Album/sketches/ file= folder=false shown=true"));
  EXPECT_THAT(heard, ::testing::Contains("PROBE FileSelected Fast dir= file= folder=false shown=true"));
  End();
}

// In save mode a typed name accepted with OK ends the modal run; then the owner hears "OKButton"
// and reads the folder and the name with the mask's extension; the dialog's event comes last.
TEST_F(GUIDesktopFileDialog, InSaveModeATypedNameGetsTheMasksExtensionAndOKClosesTheDialogFirst) {
  ASSERT_TRUE(Open(kFast, kAlbum, "FileSelectorData.bLoadMode=false,FileSelectorData.sMask=*.tga"));
  Await("VALUE Fast/Caption sText=Save file in frame");
  const std::size_t typed = tree.Log().size();
  Type("Sunset");
  ClickButton(kFast.ok, "OKButton");
  Await("PROBE OKButton ");
  Await("CAPTURE none");
  EXPECT_THAT(Since(typed, {"PROBE OKButton", "PROBE CancelButton", "EVENT geOKButton", "EVENT geEndModal"}),
              ElementsAre("EVENT geEndModal Fast file=Sunset", "PROBE OKButton Fast dir=Album/ file=Sunset.tga folder=false shown=false",
                          "EVENT geOKButton Fast file=Sunset.tga"));
  End();
}

// A typed name that would leave the listed folder is refused: OK leaves the dialog open and the
// owner hears nothing. Cancel then reaches the owner with the last name, and clears it after.
TEST_F(GUIDesktopFileDialog, ATypedNameThatLeavesTheFolderIsRefused) {
  ASSERT_TRUE(Open(kFast, kAlbum, "FileSelectorData.bLoadMode=false"));
  const std::size_t opened = tree.Log().size();
  for (const std::string name : {"../x", "a/b", "/x", "C:x"}) {
    SCOPED_TRACE(name);
    Type(name);
    ClickButton(kFast.ok, "OKButton");
    Await("MSG LBtnUpMsg OKButton");
    ClickNameBox();
    Erase(name.size());
  }
  Type("C:x");
  ClickButton(kFast.cancel, "CancelButton");
  Await("PROBE CancelButton ");
  AwaitName("");
  EXPECT_THAT(Since(opened, {"PROBE OKButton", "PROBE CancelButton", "EVENT geOKButton", "EVENT geCancelButton",
                             "EVENT geEndModal"}),
              ElementsAre("PROBE CancelButton Fast dir=Album/ file=C:x folder=false shown=true", "EVENT geCancelButton Fast file=C:x",
                          "EVENT geEndModal Fast file="));
  End();
}

// A picked file with Cancel: the owner hears "CancelButton" while the name is still there; then the
// name is cleared and the dialog closed.
TEST_F(GUIDesktopFileDialog, CancelReachesTheOwnerWithThePickedNameThenClearsIt) {
  ASSERT_TRUE(Open(kFast, kAlbum));
  ClickRow(4);
  AwaitName("Beach.tga");
  const std::size_t picked = tree.Log().size();
  ClickButton(kFast.cancel, "CancelButton");
  Await("PROBE CancelButton ");
  AwaitName("");
  Await("VALUE Fast LocalState.bVisible=false in frame");
  EXPECT_THAT(Since(picked, {"PROBE CancelButton", "PROBE OKButton", "EVENT geCancelButton", "EVENT geOKButton", "EVENT geEndModal"}),
              ElementsAre("PROBE CancelButton Fast dir=Album/ file=Beach.tga folder=false shown=true",
                          "EVENT geCancelButton Fast file=Beach.tga", "EVENT geEndModal Fast file="));
  End();
}

// The older dialog gives the same through its list widget: folders by their bare names, with the
// same name as tooltip ("../" has none), shown while the pointer rests on one; a double click
// enters a folder; in save mode OK closes the dialog, then the owner reads the typed name with
// the mask's extension.
TEST_F(GUIDesktopFileDialog, TheOlderSelectorListsBareFolderNamesWithTooltipsAndSavesTheSame) {
  ASSERT_TRUE(Open(kOlder, kAlbum, "FileSelectorData.bLoadMode=false,FileSelectorData.sMask=*.bmp"));
  EXPECT_THAT(ListedNow(), ElementsAre("../ text=../ tip=", "sketches text=sketches tip=sketches", "Zoo text=Zoo tip=Zoo",
                                       "Dune.bmp text=Dune.bmp tip=Dune.bmp"));
  // Resting on a folder shows its name as the tooltip.
  MoveTo(kOlder.rowLeft + 10, kOlder.rowsTop + kRowHeight + kRowHeight / 2);
  Await("TOOLTIP shown sketches at ");
  ClickRow(1);
  AwaitName("sketches");
  Click();
  AwaitFolder("Album/sketches/");
  EXPECT_THAT(ListedNow(), ElementsAre("../ text=../ tip="));
  ClickRow(0);
  AwaitName("../");
  Click();
  AwaitFolder(kAlbum);
  const std::size_t typed = tree.Log().size();
  ClickNameBox();
  Type("Dune.jpg");
  ClickButton(kOlder.ok, "OKButton");
  Await("PROBE OKButton ");
  EXPECT_THAT(Since(typed, {"PROBE OKButton", "EVENT geOKButton", "EVENT geEndModal"}),
              ElementsAre("EVENT geEndModal Older file=Dune.jpg", "PROBE OKButton Older dir=Album/ file=Dune.bmp folder=false shown=false",
                          "EVENT geOKButton Older file=Dune.bmp"));
  End();
}

// ---------------------------------------------------------------------------------------------------
// Without a display.

namespace {

const Rgb kDialogGround = {40, 48, 64}, kListGround = {24, 32, 48}, kWhite = {255, 255, 255};
// The file list's right edge, left of the image box.
const int kFastListRight = 276;

Rgb GroundAt(int x) { return x < kFastListRight ? kListGround : kDialogGround; }

// The pixels just beyond the middle of each edge of `rect`.
std::vector<Point> Around(const BaseRect& rect) {
  return {{rect.left - 1, MidY(rect), GroundAt(rect.left - 1)},
          {rect.right, MidY(rect), GroundAt(rect.right)},
          {MidX(rect), rect.top - 1, GroundAt(MidX(rect))},
          {MidX(rect), rect.bottom, GroundAt(MidX(rect))}};
}

// The value `path`'s `property` had in frame `frame`: its last VALUE line logged up to that frame.
std::string ValueIn(const std::vector<std::string>& log, const std::string& path, const std::string& property, long frame) {
  const std::string prefix = "VALUE " + path + " " + property + "=";
  std::string value;
  for (const std::string& line : log) {
    if (line.starts_with(prefix) && FrameOf(line) <= frame) value = WithoutFrame(line).substr(prefix.size());
  }
  return value;
}

// Presses on list rows at known frames, the last a few frames before the screenshot.
std::string RowClicks(const DialogPlaces& dialog, const std::vector<int>& rows) {
  std::string script;
  int at = 10;
  for (int row : rows) {
    const int y = dialog.rowsTop + row * kRowHeight + kRowHeight / 2;
    script += std::to_string(at) + " move " + std::to_string(dialog.rowLeft + 10) + " " + std::to_string(y) + "\n" +
              std::to_string(at + 1) + " button down left\n" + std::to_string(at + 2) + " button up left\n";
    at += 10;
  }
  return script + std::to_string(at) + " move 1000 740\n";
}

class GUIFileDialog : public ::testing::Test {
protected:
  GUIFileDialog() : tree({"StandInRoot"}) { AddDialogPanel(tree); }

  // The fast dialog open on the album with previews, the files of `mask` listed, `rows` pressed
  // one after the other; the screen saved a little later as `artefact`.
  LauncherRun Run(const std::string& mask, const std::vector<int>& rows, const std::string& artefact) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::map<std::string, std::string> environment = DialogStart(
        kFast, "FileSelectorData.sCurrentDir=Album/,FileSelectorData.bShowImage=true,FileSelectorData.sMask=" + mask);
    environment.insert({"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(kShotFrame + 10)});
    return RunScript(tree, RowClicks(kFast, rows), kShotFrame, shot, environment);
  }

  static constexpr int kShotFrame = 60;
  CRunTree tree;
  std::filesystem::path shot;
};

// Where a picture of that size shows in the box: scaled down to fit its larger side, never
// enlarged, centred.
BaseRect Shown(const BaseRect& box, int width, int height) {
  const float side = static_cast<float>(box.right - box.left);
  float w = static_cast<float>(width), h = static_cast<float>(height);
  if (w > side || h > side) {
    const float shrink = side / std::max(w, h);
    w *= shrink;
    h *= shrink;
  }
  const int left = box.left + static_cast<int>((side - w) / 2), top = box.top + static_cast<int>((side - h) / 2);
  return {left, top, left + static_cast<int>(w), top + static_cast<int>(h)};
}

}  // namespace

// A selected picture of each kind the preview shows is drawn into the image box scaled to fit and
// centred, the right way up: each quarter's colour at its centre, the dialog's ground just
// outside. A JPEG's colours are near.
TEST_F(GUIFileDialog, ASelectedPictureIsPreviewedScaledIntoTheBoxAndCentred) {
  struct Case {
    Picture picture;
    const char* mask;
    int row;
    int tolerance;
  };
  const Case cases[] = {
      {kTga, "Beach.*", 4, 3},
      {kJpeg, "cave*", 3, 24},
      {kBmp, "*.bmp", 3, 3},
      {kGif, "*.gif", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture.name);
    const LauncherRun run = Run(c.mask, {c.row}, std::string("GUIFileDialogPreview_") + c.picture.name + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const BaseRect shown = Shown(kFast.image, c.picture.width, c.picture.height);
    const int width = shown.right - shown.left, height = shown.bottom - shown.top;
    EXPECT_EQ(ValueIn(run.log, "Fast", "FileSelectorData.sSelectedFile", kShotFrame), c.picture.name);
    EXPECT_EQ(ValueIn(run.log, "Fast/Image", "ControlForms.soRepresentationNormal.soShader0.bitmap", kShotFrame),
              std::string("Album/") + c.picture.name);
    EXPECT_EQ(ValueIn(run.log, "Fast/Image", "ControlSize.fHScale", kShotFrame), std::to_string(width));
    EXPECT_EQ(ValueIn(run.log, "Fast/Image", "ControlSize.fVScale", kShotFrame), std::to_string(height));
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    const int left = shown.left + width / 4, right = shown.right - width / 4;
    const int top = shown.top + height / 4, bottom = shown.bottom - height / 4;
    for (const Point& p : std::vector<Point>{{left, top, kTopLeft}, {right, top, kTopRight}, {left, bottom, kBottomLeft},
                                             {right, bottom, kBottomRight}}) {
      EXPECT_TRUE(AnyPixelOf(picture, {p.x, p.y, p.x + 1, p.y + 1}, p.colour, c.tolerance)) << "at " << p.x << ", " << p.y;
    }
    // The box's corners show the picture's corners; just beyond its edges the dialog's ground.
    for (const Point& p : std::vector<Point>{{shown.left + 1, shown.top + 1, kTopLeft}, {shown.right - 2, shown.bottom - 2, kBottomRight}}) {
      EXPECT_TRUE(AnyPixelOf(picture, {p.x, p.y, p.x + 1, p.y + 1}, p.colour, c.tolerance)) << "at " << p.x << ", " << p.y;
    }
    ExpectPixels(picture, Around(shown));
  }
}

// A PNG is not among the kinds the preview shows; a DDS file and a JPEG cut short cannot be read:
// selected after a shown picture, each gives the box back as it was, white and empty, and the
// program goes on to its end.
TEST_F(GUIFileDialog, APictureThePreviewCannotShowLeavesTheBoxEmpty) {
  struct Case {
    const char* name;
    const char* mask;
    std::vector<int> rows;
    std::vector<std::string> bitmaps;  // what the box was given, in turn
  };
  const Case cases[] = {
      {"glacier.png", "*.png", {3}, {""}},
      {"Beach.dds", "Beach.*", {4, 3}, {"", "Album/Beach.tga", ""}},
      {"cave_cut.jpg", "cave*", {3, 4}, {"", "Album/cave.jpg", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LauncherRun run = Run(c.mask, c.rows, std::string("GUIFileDialogNoPreview_") + c.name + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(ValueIn(run.log, "Fast", "FileSelectorData.sSelectedFile", kShotFrame), c.name);
    const std::string bitmap = "VALUE Fast/Image ControlForms.soRepresentationNormal.soShader0.bitmap=";
    std::vector<std::string> bitmaps;
    for (const std::string& line : Lines(run.log, {bitmap})) bitmaps.push_back(line.substr(bitmap.size()));
    EXPECT_EQ(bitmaps, c.bitmaps);
    EXPECT_EQ(ValueIn(run.log, "Fast/Image", "ControlSize.fHScale", kShotFrame), "160");
    EXPECT_EQ(ValueIn(run.log, "Fast/Image", "ControlSize.fVScale", kShotFrame), "160");
    EXPECT_EQ(ValueIn(run.log, "Fast/Image", "p3Position", kShotFrame), "228 30 0");
    const CScreenshot picture(shot);
    ASSERT_EQ(picture.Width(), 1024);
    const BaseRect& box = kFast.image;
    ExpectPixels(picture, {{box.left, box.top, kWhite}, {box.right - 1, box.top, kWhite}, {box.left, box.bottom - 1, kWhite},
                           {box.right - 1, box.bottom - 1, kWhite}, {MidX(box), MidY(box), kWhite}});
    ExpectPixels(picture, Around(box));
  }
}
