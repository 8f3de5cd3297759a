// The file dialogs over a folder tree of the test's own in the virtual file system: the listing
// ("../" first except at the root, folders before files, the mask), walking in and out, what the
// owner hears and when (every refill, OK, Cancel, the modal run), the load and save modes, names
// that would leave the folder, the preview of image files (bad files among them), dialogs that
// lack a part, and the older dialog's list widget. Both dialogs are built on their shipped files
// and driven as the GUI drives them: clicks and keys through the window manager, messages by name.
#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <sstream>

#include "ButtonFixtures.h"
#include "HeldWidgetTest.h"
#include "ImageFiles.h"  // the image library's files made in memory
#include "behaviours/NamedChildren.h"
#include "files/FileNames.h"
#include "files/ImagePreview.h"

using namespace WexelTesting;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The dialog stands at (100, 100) in the window. Its parts, from its shipped files: the list at
// (12, 30), rows 17 high; the name box at (12, 242), 376 x 24; OK at (188, 274) and Cancel at
// (292, 274), 96 x 30; the preview box 160 x 160 at (228, 30).
constexpr Long kDialogX = 100, kDialogY = 100;
constexpr Long kRowX = kDialogX + 12 + 40;
constexpr Long RowY(int row) { return kDialogY + 30 + 17 * row + 8; }
constexpr Long kOkX = kDialogX + 188 + 48, kCancelX = kDialogX + 292 + 48, kButtonY = kDialogY + 274 + 15;
constexpr float kBoxSide = 160.0f;
const Math::CPoint3f kBoxOrigin{228.0f, 30.0f, 0.0f};

constexpr const char* kBitmap = "ControlForms.soRepresentationNormal.soShader0.bitmap";

// What the owner hears from the dialog: its parent messages and its events, attached here.
const std::vector<std::string> kOwnerMessages = {"FileSelected", "OKButton",  "CancelButton", "OnFileSelected",
                                                 "OnOK",         "OnCancel",  "OnEndModal"};
constexpr const char* kEventAttachments =
    "  <Attach event=\"geFileSelected\" target=\"..\" message=\"OnFileSelected\"/>\n"
    "  <Attach event=\"geOKButton\" target=\"..\" message=\"OnOK\"/>\n"
    "  <Attach event=\"geCancelButton\" target=\"..\" message=\"OnCancel\"/>\n"
    "  <Attach event=\"geEndModal\" target=\"..\" message=\"OnEndModal\"/>\n";

// Each message with who sent it ("dialog", or the parameter) and the dialog's folder and name at
// that moment: "OKButton dialog Work/|notes.txt".
class COwnerLog : public Voxadel::CBaseBehaviorProcessor {
public:
  COwnerLog(std::vector<std::string>& lines, std::function<Voxadel::IGrob*()> dialog) : m_lines(lines), m_dialog(dialog) {
    for (const std::string& name : kOwnerMessages) AddMessage(name.c_str());
  }
  const char* GetName() override { return "OwnerLog"; }

protected:
  void OnMessage(ULong index, Long parameter) override {
    Voxadel::IGrob* dialog = m_dialog();
    std::string line = kOwnerMessages[index] + " ";
    line += dialog != nullptr && parameter == Long(dialog->GetInstanceID()) ? "dialog" : std::to_string(parameter);
    if (dialog != nullptr) {
      line += " " + Value<std::string>(dialog, "FileSelectorData.sCurrentDir") + "|" +
              Value<std::string>(dialog, "FileSelectorData.sSelectedFile");
    }
    m_lines.push_back(line);
  }

private:
  std::vector<std::string>& m_lines;
  std::function<Voxadel::IGrob*()> m_dialog;
};

// B, G, R, A of every texel of the wide image: orange.
const std::vector<std::uint8_t> kWideColour = {0x20, 0x80, 0xE0, 0xFF};
std::vector<std::uint8_t> Filled(int width, int height, const std::vector<std::uint8_t>& bgra) {
  std::vector<std::uint8_t> texels;
  for (int i = 0; i < width * height; ++i) texels.insert(texels.end(), bgra.begin(), bgra.end());
  return texels;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << " " << c.g << " " << c.b; }
Rgb At(const Render::CFrameImage& frame, int x, int y) {
  const std::uint8_t* p = frame.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

enum class Dialog { eFast, eOlder };

const char* FileOf(Dialog dialog) {
  return dialog == Dialog::eFast ? "FastFileSelector.Grob.qxx" : "FileSelector.Grob.qxx";
}

}  // namespace

class FileDialogTest : public HeldWidgetTest {
protected:
  // The tree the dialogs list, in the test's folder at the root of the virtual file system.
  void SetUp() override {
    HeldWidgetTest::SetUp();
    if (HasFatalFailure()) return;
    Write("Work/A/inner.txt", "a");
    Write("Work/b/other.txt", "b");
    Write("Work/z.txt", "z");
    Write("Work/noext", "n");
    const std::string jpeg = Image::Testing::JpegFile(Image::Testing::BlockPixels(2, 1, 2, {0xFFC00000, 0xFF00C000}));
    Write("Work/Photo.JPG", jpeg);
    Write("Work/photo.jpeg", jpeg);
    Write("Work/cut.jpg", Image::Testing::CutShort(jpeg));
    Write("Work/fake.dds", Image::Testing::DdsHeader(8, 8));
    WriteTexture("Work/wide.tga", 400, 200, Filled(400, 200, kWideColour));
    WriteTexture("Work/tall.tga", 50, 80, std::vector<std::uint8_t>(50 * 80 * 4, 0x80));
    // A header that promises 64 x 64 texels, and ten bytes of them.
    std::string truncated(18, '\0');
    truncated[2] = 2;
    truncated[12] = truncated[14] = 64;
    truncated[16] = 32;
    Write("Work/bad.tga", truncated + std::string(10, '\x7F'));
    holder->AddProcessor(Make<COwnerLog>(heard, [this] { return dialog.Get(); }));
  }
  void TearDown() override {
    Remove(dialog);
    HeldWidgetTest::TearDown();
  }

  // The dialog built on its shipped file at (100, 100) in the holder, with `more` inside.
  void Place(Dialog kind, const std::string& more = "") {
    dialogKind = kind;
    dialog = PlaceWidget(FileOf(kind), "Files", float(kDialogX), float(kDialogY), kEventAttachments + more);
    ASSERT_NE(dialog, nullptr);
  }
  // Shown modally from the owner, as an owner does; what it heard so far is forgotten.
  void ShowModally(const std::string& folder, const std::string& mask = "*.*") {
    dialog->SetProperty("FileSelectorData.sCurrentDir", folder.c_str());
    dialog->SetProperty("FileSelectorData.sMask", mask.c_str());
    dialog->Invoke("DoModalMsg", Long(holder->GetInstanceID()));
    heard.clear();
  }
  // A save dialog is one before it is shown, as owners write it.
  void Place(Dialog kind, const std::string& folder, const std::string& mask, bool save = false) {
    Place(kind);
    if (HasFatalFailure()) return;
    if (save) dialog->SetProperty("FileSelectorData.bLoadMode", false);
    ShowModally(folder, mask);
  }

  Voxadel::IGrob* Part(const std::string& name) const { return Wexel::ChildrenNamed(dialog, name.c_str()).back(); }
  std::string Text(const char* property) const { return Value<std::string>(dialog, property); }
  std::string Folder() const { return Text("FileSelectorData.sCurrentDir"); }
  std::string Name() const { return Text("FileSelectorData.sSelectedFile"); }
  bool Flag(Voxadel::IGrob* grob, const char* property) const { return Value<bool>(grob, property); }
  bool IsOpen() const { return Flag(dialog, "LocalState.bVisible") && !Flag(dialog, "LocalState.bDisabled"); }

  // The entries the list shows, in order: the fast dialog's rows after a paint, the older one's
  // items ("name [tooltip]" where the tooltip is not the name).
  Lines Entries() const {
    Lines entries;
    Voxadel::IGrob* list = Part("FileList");
    if (dialogKind == Dialog::eFast) {
      list->Invoke("PaintMsg", Long(holder->GetInstanceID()));
      for (const AutoPtr<Voxadel::IGrob>& row : Wexel::ChildrenNamed(list, "TextItem")) {
        const std::string text = Value<std::string>(row, "sText");
        if (!text.empty()) entries.push_back(text);
      }
      return entries;
    }
    Voxadel::IGrobContainer* items = ContainerOf(Wexel::ChildrenNamed(list, "List").back());
    for (ULong i = 0; i < items->GetNumSubGrobs(); ++i) {
      const std::string text = Value<std::string>(items->GetSubGrob(i), "sText");
      const std::string tooltip = Value<std::string>(items->GetSubGrob(i), "sTooltipText");
      entries.push_back(tooltip == text ? text : text + " [" + tooltip + "]");
    }
    return entries;
  }

  // The frame first: the list fills its rows at the paint, as the running GUI paints each frame.
  void ClickRow(int row) {
    DrawFrame();
    Click(kRowX, RowY(row));
  }
  void DoubleClickRow(int row) {
    ClickRow(row);
    SendMouse(Mouse::eLButtonDblClk, kRowX, RowY(row));
    SendMouse(Mouse::eLButtonUp, kRowX, RowY(row));
  }
  void ClickOk() { Click(kOkX, kButtonY); }
  void ClickCancel() { Click(kCancelX, kButtonY); }
  void Type(const std::string& text) {
    for (char c : text) SendKey(Keyboard::eCharacter, Byte(c));
  }
  // A name in the name box, as typing leaves it.
  void SetNameBox(const std::string& name) { Part("EditBox")->SetProperty("EditBoxData.sText", name.c_str()); }

  // The preview box: "<width>x<height> at <x>,<y> <bitmap>".
  std::string Preview() const {
    Voxadel::IGrob* image = Part("Image");
    const Math::CPoint3f at = Value<Math::CPoint3f>(image, "p3Position");
    std::ostringstream text;
    text << Value<float>(image, "ControlSize.fHScale") << "x" << Value<float>(image, "ControlSize.fVScale") << " at "
         << at.x << "," << at.y << " " << Value<std::string>(image, kBitmap);
    return text.str();
  }

  Dialog dialogKind = Dialog::eFast;
  AutoPtr<Voxadel::IGrob> dialog;
  std::vector<std::string> heard;
};

// ---- Names ------------------------------------------------------------------------------------

TEST(FileDialogNames, TheMaskExtensionReplacesTheNamesOwnButAWildcardLeavesTheName) {
  struct Row {
    const char* name;
    const char* mask;
    const char* result;
  } rows[] = {
      {"photo", "*.bmp", "photo.bmp"},     {"photo.jpg", "*.bmp", "photo.bmp"}, {"photo.BMP", "*.bmp", "photo.bmp"},
      {"photo.bmp", "*.bmp", "photo.bmp"}, {"a.b.c", "*.txt", "a.b.txt"},
      // A wildcard extension is no extension to add.
      {"photo", "*.*", "photo"},           {"photo.jpg", "*.*", "photo.jpg"},  {"photo", "*.b?p", "photo"},
      {"photo", "*", "photo"},             {"photo", "", "photo"},             {"", "*.*", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(Wexel::WithMaskExtension(row.name, row.mask), row.result) << row.name << " " << row.mask;
}

TEST(FileDialogNames, ImagesAreKnownByTheFirstThreeLettersOfTheirExtension) {
  for (const char* image : {"photo.JPG", "a.tga", "b.Bmp", "c.gif", "d.dds", "e.jpg2", "x.y.TGA"}) {
    EXPECT_TRUE(Wexel::IsImageFile(image)) << image;
  }
  for (const char* other : {"photo.jpeg", "e.png", "jpg", "x.jp", "tga.", "", "notes.txt"}) {
    EXPECT_FALSE(Wexel::IsImageFile(other)) << other;
  }
}

TEST(FileDialogNames, NamesThatWouldLeaveTheListedFolderAreRefused) {
  for (const char* refused : {"../x", "a/b", "/x", "C:x", "a\\b", ".", "..", "tab\tname", "bell\x07", "del\x7F"}) {
    EXPECT_FALSE(Wexel::IsNameInsideFolder(refused)) << refused;
  }
  for (const char* accepted : {"notes.txt", "..x", "x..", ".hidden", "a b", "", "caf\xE9"}) {
    EXPECT_TRUE(Wexel::IsNameInsideFolder(accepted)) << accepted;
  }
}

TEST(FileDialogNames, ParentAndChildFolders) {
  EXPECT_EQ(Wexel::FolderOfEntry("Dat/GUI/", "../"), "Dat/");
  EXPECT_EQ(Wexel::FolderOfEntry("Dat/", "../"), "");
  EXPECT_EQ(Wexel::FolderOfEntry("", "../"), "");
  EXPECT_EQ(Wexel::FolderOfEntry("Dat/", "GUI/"), "Dat/GUI/");
  EXPECT_EQ(Wexel::FolderOfEntry("Dat/", "GUI"), "Dat/GUI/");
  EXPECT_EQ(Wexel::FolderOfEntry("", "Dat/"), "Dat/");
}

// Scaled down into the square of the box's larger side, never enlarged, centred in the box.
TEST(FileDialogNames, APreviewFitsIntoItsBoxAndIsCentred) {
  struct Row {
    float width, height, boxWidth, boxHeight;
    float shownWidth, shownHeight, x, y;
  } rows[] = {
      {400, 200, 100, 100, 100, 50, 10, 45},  {50, 80, 100, 100, 50, 80, 35, 30},
      {200, 400, 100, 100, 50, 100, 35, 20},  {300, 300, 100, 100, 100, 100, 10, 20},
      {120, 60, 100, 80, 100, 50, 10, 35},
  };
  for (const Row& row : rows) {
    const Wexel::CPreviewPlace place = Wexel::FitIntoBox(row.width, row.height, row.boxWidth, row.boxHeight, {10, 20, 3});
    EXPECT_EQ(place.width, row.shownWidth) << row.width << "x" << row.height;
    EXPECT_EQ(place.height, row.shownHeight) << row.width << "x" << row.height;
    EXPECT_EQ(place.position, (Math::CPoint3f{row.x, row.y, 3})) << row.width << "x" << row.height;
  }
}

// ---- The listing ------------------------------------------------------------------------------

TEST_F(FileDialogTest, TheListShowsTheParentThenFoldersThenMatchingFilesInTheDirectorysOrder) {
  Place(Dialog::eFast, "Work/", "*.*");
  const Lines withDot = {"../",      "A/",         "b/",        "bad.tga",  "cut.jpg", "fake.dds",
                         "photo.jpeg", "Photo.JPG", "tall.tga", "wide.tga", "z.txt"};
  EXPECT_THAT(Entries(), ElementsAreArray(withDot));
  // "*" lists the file without a dot too; "*.TGA" matches whatever the letter case.
  dialog->SetProperty("FileSelectorData.sMask", "*");
  EXPECT_THAT(Entries(), ElementsAre("../", "A/", "b/", "bad.tga", "cut.jpg", "fake.dds", "noext", "photo.jpeg", "Photo.JPG",
                                     "tall.tga", "wide.tga", "z.txt"));
  dialog->SetProperty("FileSelectorData.sMask", "*.TGA");
  EXPECT_THAT(Entries(), ElementsAre("../", "A/", "b/", "bad.tga", "tall.tga", "wide.tga"));
  // Without folders to browse, neither "../" nor the folders; a first entry selected is a file.
  dialog->SetProperty("FileSelectorData.bBrowseFolders", false);
  EXPECT_THAT(Entries(), ElementsAre("bad.tga", "tall.tga", "wide.tga"));
  ClickRow(0);
  EXPECT_EQ(Name(), "bad.tga");
  EXPECT_FALSE(Flag(dialog, "FileSelectorData.bFolderSelection"));
}

TEST_F(FileDialogTest, TheRootHasNoParentEntryAndAFolderTheFileSystemLacksListsOnlyTheParent) {
  Place(Dialog::eFast, "", "*.*");
  const Lines atRoot = Entries();
  ASSERT_FALSE(atRoot.empty());
  EXPECT_NE(atRoot.front(), "../");
  EXPECT_THAT(atRoot, ::testing::Contains("Work/"));
  dialog->SetProperty("FileSelectorData.sCurrentDir", "Nowhere/");
  EXPECT_THAT(Entries(), ElementsAre("../"));
}

// A double click on a folder walks into it; on "../" back up, to the root in the end.
TEST_F(FileDialogTest, DoubleClicksWalkIntoFoldersAndBackUpToTheRoot) {
  Place(Dialog::eFast, "Work/", "*.*");
  DoubleClickRow(1);
  EXPECT_EQ(Folder(), "Work/A/");
  EXPECT_THAT(Entries(), ElementsAre("../", "inner.txt"));
  DoubleClickRow(0);
  EXPECT_EQ(Folder(), "Work/");
  DoubleClickRow(0);
  EXPECT_EQ(Folder(), "");
  EXPECT_NE(Entries().front(), "../");
  // The walk told the owner nothing but the refills' empty selections.
  for (const std::string& line : heard) EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("OK"))) << line;
  EXPECT_TRUE(IsOpen());
}

TEST_F(FileDialogTest, ParentEntryFromAShippedFolderListsItsParentAndThenTheRoot) {
  Place(Dialog::eFast, "Dat/GUI/", "*.*");
  ClickRow(0);
  EXPECT_EQ(Name(), "../");
  EXPECT_TRUE(Flag(dialog, "FileSelectorData.bFolderSelection"));
  ClickOk();
  EXPECT_EQ(Folder(), "Dat/");
  EXPECT_THAT(Entries(), ::testing::Contains("GUI/"));
  ClickRow(0);
  ClickOk();
  EXPECT_EQ(Folder(), "");
}

// Each refill empties the selection before the new entries come, and the owner hears of it.
TEST_F(FileDialogTest, EveryRefillTellsTheOwnerOfAnEmptySelection) {
  Place(Dialog::eFast, "Work/", "*.*");
  ClickRow(10);
  EXPECT_EQ(Name(), "z.txt");
  EXPECT_THAT(heard, ElementsAre("FileSelected dialog Work/|z.txt", "OnFileSelected -1 Work/|z.txt"));
  for (const char* change : {"mask", "folder", "browse"}) {
    ClickRow(1);  // a folder selected: the refill clears the flag too
    heard.clear();
    if (change == std::string("mask")) dialog->SetProperty("FileSelectorData.sMask", "*");
    if (change == std::string("folder")) dialog->SetProperty("FileSelectorData.sCurrentDir", "Work/");
    if (change == std::string("browse")) dialog->SetProperty("FileSelectorData.bBrowseFolders", false);
    EXPECT_THAT(heard, ElementsAre("FileSelected dialog Work/|", "OnFileSelected -1 Work/|")) << change;
    EXPECT_FALSE(Flag(dialog, "FileSelectorData.bFolderSelection")) << change;
  }
}

// ---- OK and Cancel ----------------------------------------------------------------------------

TEST_F(FileDialogTest, AcceptingAFolderWalksSilentlyAndANameTypedAfterAFolderIsAFile) {
  Place(Dialog::eFast, "Work/", "*.*", true);
  ClickRow(2);
  EXPECT_EQ(Value<std::string>(Part("EditBox"), "EditBoxData.sText"), "b/");
  ClickOk();
  EXPECT_EQ(Folder(), "Work/b/");
  EXPECT_EQ(Name(), "");
  EXPECT_EQ(Value<std::string>(Part("EditBox"), "EditBoxData.sText"), "");
  for (const std::string& line : heard) EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("OK"))) << line;
  ClickRow(0);  // "../", a folder
  EXPECT_TRUE(Flag(dialog, "FileSelectorData.bFolderSelection"));
  heard.clear();
  Click(kDialogX + 12 + 370, kDialogY + 254);  // the name box, after its text
  Type("\b\b\bup");
  EXPECT_EQ(Name(), "up");
  EXPECT_FALSE(Flag(dialog, "FileSelectorData.bFolderSelection"));
  heard.clear();
  ClickOk();
  EXPECT_EQ(Folder(), "Work/b/");
  EXPECT_THAT(heard, ElementsAre("OnEndModal dialog Work/b/|up", "OKButton dialog Work/b/|up", "OnOK -1 Work/b/|up"));
}

// The modal run ends before the owner hears OK, and the name has the mask's extension by then.
TEST_F(FileDialogTest, OkEndsTheModalRunBeforeTheOwnerHearsItWithTheMasksExtensionAdded) {
  Place(Dialog::eFast, "Work/", "*.txt", true);
  EXPECT_TRUE(EventManagerCaptures());
  Type("notes");  // the name box has the focus
  EXPECT_EQ(Name(), "notes");
  heard.clear();
  ClickOk();
  EXPECT_THAT(heard, ElementsAre("OnEndModal dialog Work/|notes", "OKButton dialog Work/|notes.txt",
                                 "OnOK -1 Work/|notes.txt"));
  EXPECT_FALSE(IsOpen());
  EXPECT_FALSE(Flag(dialog, "LocalState.bVisible"));
  EXPECT_FALSE(EventManagerCaptures());
}

TEST_F(FileDialogTest, CancelTellsTheOwnerThenClearsTheNameAndCloses) {
  Place(Dialog::eFast, "Work/", "*.*");
  ClickRow(10);
  heard.clear();
  ClickCancel();
  EXPECT_THAT(heard, ElementsAre("CancelButton dialog Work/|z.txt", "OnCancel -1 Work/|z.txt", "OnEndModal dialog Work/|"));
  EXPECT_EQ(Name(), "");
  EXPECT_FALSE(IsOpen());
}

// A double click on a file is an OK: the text list's event reaches the dialog's "OKButton".
TEST_F(FileDialogTest, ADoubleClickOnAFileAcceptsIt) {
  Place(Dialog::eFast, "Work/", "*.*");
  DoubleClickRow(10);
  EXPECT_THAT(heard, ::testing::IsSupersetOf({"OnEndModal dialog Work/|z.txt", "OKButton dialog Work/|z.txt"}));
  EXPECT_FALSE(IsOpen());
}

TEST_F(FileDialogTest, ANameThatWouldLeaveTheListedFolderIsRefusedAndTheDialogStaysOpen) {
  Place(Dialog::eFast, "Work/", "*.*", true);
  for (const char* name : {"../x", "a/b", "/x", "C:x", "a\\b", "..", ".", "new\nline"}) {
    SetNameBox(name);
    heard.clear();
    ClickOk();
    EXPECT_THAT(heard, IsEmpty()) << name;
    EXPECT_TRUE(IsOpen()) << name;
    EXPECT_EQ(Folder(), "Work/") << name;
  }
  SetNameBox("x");
  ClickOk();
  EXPECT_THAT(heard, ::testing::Contains("OKButton dialog Work/|x"));
  EXPECT_FALSE(IsOpen());
}

// A folder is entered only through an entry the list gave: a name written over a selected folder
// walks nowhere, and the name is a file name from then on.
TEST_F(FileDialogTest, OnlyListedFoldersAreEntered) {
  Place(Dialog::eFast, "Work/", "*.*");
  for (const char* written : {"../../Dat/", "", "A/b/"}) {
    ClickRow(1);
    ASSERT_TRUE(Flag(dialog, "FileSelectorData.bFolderSelection"));
    dialog->SetProperty("FileSelectorData.sSelectedFile", written);
    heard.clear();
    ClickOk();
    EXPECT_EQ(Folder(), "Work/") << written;
    EXPECT_FALSE(Flag(dialog, "FileSelectorData.bFolderSelection")) << written;
    EXPECT_THAT(heard, IsEmpty()) << written;
    dialog->SetProperty("FileSelectorData.sMask", "*.*");  // a refill: nothing selected
  }
}

// An empty name is the owner's to judge.
TEST_F(FileDialogTest, AnEmptyNameIsAccepted) {
  Place(Dialog::eFast, "Work/", "*.*");
  ClickOk();
  EXPECT_THAT(heard, ::testing::Contains("OKButton dialog Work/|"));
}

// ---- Load and save modes ----------------------------------------------------------------------

TEST_F(FileDialogTest, TheLoadModeSetsTheCaptionAndHidesTheNameBox) {
  Place(Dialog::eFast);
  Voxadel::IGrob* editBox = Part("EditBox");
  Voxadel::IGrob* caption = Part("Caption");
  // As the file gives them until the mode is written.
  EXPECT_EQ(Value<std::string>(caption, "sText"), "Load file");
  EXPECT_FALSE(Flag(editBox, "LocalState.bVisible"));
  struct Row {
    bool load;
    const char* caption;
  } rows[] = {{false, "Save file"}, {true, "Load file"}, {false, "Save file"}};
  for (const Row& row : rows) {
    dialog->SetProperty("FileSelectorData.bLoadMode", row.load);
    EXPECT_EQ(Value<std::string>(caption, "sText"), row.caption);
    EXPECT_EQ(Text("FileSelectorData.sCaptionText"), row.caption);
    EXPECT_EQ(Flag(editBox, "LocalState.bVisible"), !row.load) << row.caption;
    EXPECT_EQ(Flag(editBox, "LocalState.bDisabled"), row.load) << row.caption;
  }
  // The owner's own caption is shown as well.
  dialog->SetProperty("FileSelectorData.sCaptionText", "Open a brush");
  EXPECT_EQ(Value<std::string>(caption, "sText"), "Open a brush");
}

// ---- The preview ------------------------------------------------------------------------------

TEST_F(FileDialogTest, ImagesArePreviewedScaledAndCentredAndAnythingElseRestoresTheBox) {
  Place(Dialog::eFast, "Work/", "*.*");
  dialog->SetProperty("FileSelectorData.bShowImage", true);
  const std::string emptyBox = "160x160 at 228,30 ";
  EXPECT_EQ(Preview(), emptyBox);
  struct Row {
    int row;
    const char* what;
    std::string preview;
  } rows[] = {
      {9, "400 x 200, halved", "160x80 at 228,70 Work/wide.tga"},
      {8, "50 x 80, as it is", "50x80 at 283,70 Work/tall.tga"},
      {1, "a folder", emptyBox},
      {7, "a JPG by its extension", "4x2 at 306,109 Work/Photo.JPG"},
      {6, "not a JPG by its extension", emptyBox},
      {9, "again", "160x80 at 228,70 Work/wide.tga"},
      // Files that do not decode leave the box empty, and the dialog goes on.
      {3, "a truncated TGA", emptyBox},
      {9, "again", "160x80 at 228,70 Work/wide.tga"},
      {4, "a truncated JPEG", emptyBox},
      {9, "again", "160x80 at 228,70 Work/wide.tga"},
      {5, "a DDS", emptyBox},
      {10, "not an image", emptyBox},
  };
  for (const Row& row : rows) {
    ClickRow(row.row);
    EXPECT_EQ(Preview(), row.preview) << row.what;
  }
  EXPECT_TRUE(IsOpen());
  DrawFrame();
}

// On screen: the empty box is white; a preview shows the image's colour inside its scaled box and
// the dialog's ground just outside it.
TEST_F(FileDialogTest, ThePreviewBoxDrawsWhiteEmptyAndTheImageScaledIntoIt) {
  Place(Dialog::eFast, "Work/", "*.*", true);
  dialog->SetProperty("FileSelectorData.bShowImage", true);
  const Rgb white{255, 255, 255}, ground{0x28, 0x30, 0x40}, orange{0xE0, 0x80, 0x20};
  // The box covers x 328 to 488, y 130 to 290; the wide image shows 160 x 80 from y 170.
  DrawFrame();
  Render::CFrameImage frame = ReadFrame("FileDialogEmptyPreview.png");
  EXPECT_EQ(At(frame, 330, 132), white);
  EXPECT_EQ(At(frame, 486, 288), white);
  EXPECT_EQ(At(frame, 326, 210), ground);
  ClickRow(9);
  DrawFrame();
  frame = ReadFrame("FileDialogPreview.png");
  EXPECT_EQ(At(frame, 330, 172), orange);
  EXPECT_EQ(At(frame, 486, 248), orange);
  EXPECT_EQ(At(frame, 408, 167), ground);
  EXPECT_EQ(At(frame, 408, 253), ground);
  EXPECT_EQ(At(frame, 326, 210), ground);
}

TEST_F(FileDialogTest, WithoutShowImageNothingIsPreviewed) {
  Place(Dialog::eFast, "Work/", "*.*");
  ClickRow(9);
  EXPECT_EQ(Preview(), "160x160 at 228,30 ");
}

// ---- A dialog that lacks a part ---------------------------------------------------------------

TEST_F(FileDialogTest, ADialogLackingPartsDoesWithoutThemAndSaysSoOncePerPart) {
  for (Dialog kind : {Dialog::eFast, Dialog::eOlder}) {
    logger.lines.clear();
    const std::string behaviour =
        kind == Dialog::eFast ? "Wexel::CFastFileSelectorEventProcessor" : "Wexel::CFileSelectorEventProcessor";
    const std::string list = kind == Dialog::eFast ? "TextList.Grob.qxx" : "List.Grob.qxx";
    dialogKind = kind;
    dialog = LoadIntoHolder("<Grob class=\"Wexel::CPanelContainer\" name=\"Sparse\">\n" + std::string(kGUIComponent) +
                            "  <P n=\"p3Position\" t=\"p3\" v=\"100 100 0\"/>\n"
                            "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"300\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"300\"/>\n"
                            "  <Object n=\"soEventProcessor\" class=\"" + behaviour + "\"/>\n" +
                            "  <P n=\"FileSelectorData.sCurrentDir\" t=\"s\" v=\"Work/\"/>\n"
                            "  <Sub>\n    <Grob template=\"" + std::string(kWidgetFolder) + list +
                            "\" name=\"FileList\">\n      <P n=\"p3Position\" t=\"p3\" v=\"12 30 0\"/>\n    </Grob>\n"
                            "  </Sub>\n</Grob>\n");
    ASSERT_NE(dialog, nullptr);
    for (const char* part : {"OKButton", "CancelButton", "EditBox", "Caption"}) {
      EXPECT_EQ(WarningsNaming(std::string("\"Sparse\" has no child \"") + part + "\""), 1) << part;
    }
    EXPECT_EQ(WarningsNaming("\"Image\""), 0);
    // It lists, selects, walks and closes all the same.
    dialog->Invoke("DoModalMsg", Long(holder->GetInstanceID()));
    EXPECT_THAT(Entries(), ::testing::Contains(kind == Dialog::eFast ? "A/" : "A"));
    dialog->SetProperty("FileSelectorData.bLoadMode", false);
    dialog->SetProperty("FileSelectorData.bShowImage", true);
    ClickRow(1);
    EXPECT_EQ(Name(), kind == Dialog::eFast ? "A/" : "A");
    dialog->Invoke("EndModalMsg", Long(holder->GetInstanceID()));
    EXPECT_FALSE(IsOpen());
    Remove(dialog);
  }
}

// ---- The older dialog -------------------------------------------------------------------------

TEST_F(FileDialogTest, TheOlderDialogListsBareFolderNamesWithTooltipsAndWalksThroughThem) {
  Place(Dialog::eOlder, "Work/", "*.tga");
  EXPECT_THAT(Entries(), ElementsAre("../ []", "A", "b", "bad.tga", "tall.tga", "wide.tga"));
  ClickRow(1);
  EXPECT_EQ(Name(), "A");
  EXPECT_TRUE(Flag(dialog, "FileSelectorData.bFolderSelection"));
  EXPECT_THAT(heard, ElementsAre("FileSelected dialog Work/|A", "OnFileSelected -1 Work/|A"));
  ClickOk();
  EXPECT_EQ(Folder(), "Work/A/");
  EXPECT_THAT(Entries(), ElementsAre("../ []"));
  DoubleClickRow(0);
  EXPECT_EQ(Folder(), "Work/");
  EXPECT_TRUE(IsOpen());
}

// A double click tells the owner before the run ends, and keeps the name as it is: OK would give
// it the mask's "TGA".
TEST_F(FileDialogTest, TheOlderDialogAcceptsADoubleClickedFileTellingTheOwnerFirst) {
  Place(Dialog::eOlder, "Work/", "*.TGA", true);
  DoubleClickRow(4);
  EXPECT_THAT(heard, ElementsAre("FileSelected dialog Work/|tall.tga", "OnFileSelected -1 Work/|tall.tga",
                                 "OKButton dialog Work/|tall.tga", "OnOK -1 Work/|tall.tga",
                                 "OnEndModal dialog Work/|tall.tga"));
  EXPECT_FALSE(IsOpen());
}

// Only the list's selected item counts, and only the two buttons press.
TEST_F(FileDialogTest, TheOlderDialogIgnoresADoubleClickOnAnItemNotSelectedAndButtonsItDoesNotHave) {
  Place(Dialog::eOlder, "Work/", "*.tga");
  ClickRow(4);
  heard.clear();
  Voxadel::IGrobContainer* items = ContainerOf(Wexel::ChildrenNamed(Part("FileList"), "List").back());
  dialog->Invoke("DblClicked", Long(items->GetSubGrob(5)->GetInstanceID()));
  dialog->Invoke("ButtonMsg", Long(Part("Caption")->GetInstanceID()));
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_TRUE(IsOpen());
  dialog->Invoke("DblClicked", Long(items->GetSubGrob(4)->GetInstanceID()));
  EXPECT_THAT(heard, ::testing::Contains("OKButton dialog Work/|tall.tga"));
}

// Names that would leave the folder are refused by the older dialog as well.
TEST_F(FileDialogTest, TheOlderDialogRefusesNamesThatWouldLeaveTheFolder) {
  Place(Dialog::eOlder, "Work/", "*.*", true);
  SetNameBox("../escape.txt");
  ClickOk();
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_TRUE(IsOpen());
}

// A closed dialog ignores its own messages.
TEST_F(FileDialogTest, AClosedDialogDropsItsOwnMessages) {
  for (Dialog kind : {Dialog::eFast, Dialog::eOlder}) {
    Place(kind);
    dialog->SetProperty("FileSelectorData.sCurrentDir", "Work/");
    heard.clear();
    const char* ok = kind == Dialog::eFast ? "OKButton" : "ButtonMsg";
    dialog->Invoke(ok, Long(Part("OKButton")->GetInstanceID()));
    EXPECT_THAT(heard, IsEmpty());
    Remove(dialog);
  }
}
