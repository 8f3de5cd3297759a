// The file browser: its list filled once, at Init, with the files of the virtual file system's root
// folder in the folder's order; its held parts; a browser that lacks them.
#include <gmock/gmock.h>

#include <algorithm>
#include <initializer_list>

#include "BehaviourTestSupport.h"
#include "HeldWidgetTest.h"

using namespace WexelTesting;
using Varnoth::Voxadel::IGrob;

namespace {

class FileBrowserTest : public HeldWidgetTest {
protected:
  void TearDown() override {
    Remove(browser);
    HeldWidgetTest::TearDown();
  }

  void PlaceBrowser() {
    browser = PlaceWidget("FileBrowser.Grob.qxx", "Browser", 300, 200);
    ASSERT_NE(browser, nullptr);
  }

  // The texts and widths of the entries in the list's rows, in order.
  std::vector<std::string> Listed() {
    std::vector<std::string> texts;
    auto* rows = As<Voxadel::IGrobContainer>(FindBelow(FindBelow(browser, "FileList"), "List"));
    for (ULong i = 0; rows != nullptr && i < rows->GetNumSubGrobs(); ++i) {
      texts.push_back(Value<std::string>(rows->GetSubGrob(i), "sText"));
    }
    return texts;
  }

  // The entries among the names the test wrote: the run tree mounted beside them has files of
  // its own in the root.
  std::vector<std::string> ListedOfOwn() {
    std::vector<std::string> own;
    for (const std::string& text : Listed()) {
      if (std::find(written.begin(), written.end(), text) != written.end()) own.push_back(text);
    }
    return own;
  }
  void WriteFiles(std::initializer_list<const char*> files) {
    for (const char* file : files) {
      Write(file, "x");
      const std::string path = file;
      written.push_back(path.substr(path.rfind('/') + 1));
      written.push_back(path.substr(0, path.find('/')));
    }
  }

  AutoPtr<IGrob> browser;
  std::vector<std::string> written;  // the files' names and their folders' names
};

// Files of the root only, ordered as the folder orders names (letters folded), not as they were
// written nor by character code; folders and the files in them are not listed, nor is a file
// written after the browser started.
TEST_F(FileBrowserTest, ItListsTheRootFoldersFilesOnceInTheFoldersOrder) {
  WriteFiles({"c", "B1.txt", "a2.txt", "Sub/inner.txt", "Dat/more.txt"});
  PlaceBrowser();
  EXPECT_THAT(ListedOfOwn(), ::testing::ElementsAre("a2.txt", "B1.txt", "c"));
  WriteFiles({"later.txt"});
  browser->Invoke("SelectionChanged", static_cast<Long>(FindBelow(browser, "FileList")->GetInstanceID()));
  EXPECT_THAT(ListedOfOwn(), ::testing::ElementsAre("a2.txt", "B1.txt", "c"));
  // Its message changes nothing, disabled or not.
  browser->SetProperty("LocalState.bDisabled", true);
  browser->Invoke("SelectionChanged", 0);
  EXPECT_THAT(ListedOfOwn(), ::testing::ElementsAre("a2.txt", "B1.txt", "c"));
}

// The list lays its entries out at its own width; a click on one selects it for the list.
TEST_F(FileBrowserTest, ItsEntriesAreTheListsOwnItems) {
  WriteFiles({"only.txt"});
  PlaceBrowser();
  IGrob* list = FindBelow(browser, "FileList");
  const std::vector<std::string> listed = Listed();
  const auto only = std::find(listed.begin(), listed.end(), "only.txt");
  ASSERT_NE(only, listed.end());
  const int row = static_cast<int>(only - listed.begin());
  ASSERT_LT(row, 5);
  // The list's rows: x 460 to 560, 17 high from y 248.
  Click(480, 256 + 17 * row);
  EXPECT_EQ(Value<Long>(list, "ListData.iSelectedItem"), row);
}

// Without its list it lists nothing and says so; the held parts are only held.
TEST_F(FileBrowserTest, WithoutItsPartsItWarnsOnceForEachAndListsNothing) {
  Write("file.txt", "x");
  browser = LoadIntoHolder(Panel("Bare", {}, "", "Wexel::CFileBrowserEventProcessor"));
  ASSERT_NE(browser, nullptr);
  for (const char* part : {"ComboBox", "FolderTree", "FileList"}) {
    EXPECT_EQ(WarningsNaming(std::string("\"Bare\" has no child \"") + part + "\""), 1) << part;
  }
  EXPECT_EQ(ErrorOf([&] { browser->Invoke("SelectionChanged", 0); }), "<no error>");
}

}  // namespace
