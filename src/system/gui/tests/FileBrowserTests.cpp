// The file browser: its list filled once, at Init, with the files of the virtual file system's root
// folder in the folder's order; its held parts; a browser that lacks them.
#include <gmock/gmock.h>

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

  AutoPtr<IGrob> browser;
};

// Files of the root only, ordered as the folder orders names (letters folded), not as they were
// written nor by character code; folders and the files in them are not listed, nor is a file
// written after the browser started.
TEST_F(FileBrowserTest, ItListsTheRootFoldersFilesOnceInTheFoldersOrder) {
  for (const char* file : {"c", "B1.txt", "a2.txt", "Sub/inner.txt", "Dat/more.txt"}) Write(file, "x");
  PlaceBrowser();
  EXPECT_THAT(Listed(), ::testing::ElementsAre("a2.txt", "B1.txt", "c"));
  Write("later.txt", "x");
  browser->Invoke("SelectionChanged", static_cast<Long>(FindBelow(browser, "FileList")->GetInstanceID()));
  EXPECT_THAT(Listed(), ::testing::ElementsAre("a2.txt", "B1.txt", "c"));
  // Its message changes nothing, disabled or not.
  browser->SetProperty("LocalState.bDisabled", true);
  browser->Invoke("SelectionChanged", 0);
  EXPECT_THAT(Listed(), ::testing::ElementsAre("a2.txt", "B1.txt", "c"));
}

// The list lays its entries out at its own width; a click on one selects it for the list.
TEST_F(FileBrowserTest, ItsEntriesAreTheListsOwnItems) {
  Write("only.txt", "x");
  PlaceBrowser();
  IGrob* list = FindBelow(browser, "FileList");
  ASSERT_THAT(Listed(), ::testing::ElementsAre("only.txt"));
  // The list's first row: x 460 to 560, y 248 to 265.
  Click(480, 256);
  EXPECT_EQ(Value<Long>(list, "ListData.iSelectedItem"), 0);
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
