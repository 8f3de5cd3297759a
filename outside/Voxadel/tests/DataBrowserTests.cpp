// A grob's properties seen as folders of their dotted names, with the property-type codes.
#include <gmock/gmock.h>

#include "GrobTestSupport.h"
#include "Voxadel/IGrobDataBrowser.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;
using ::testing::ElementsAre;

namespace {

// One line per property held directly by the folder: short name, full name and type code, as in
// "fValue SliderData.fValue 2".
std::vector<std::string> Properties(IGrobFolder* folder) {
  std::vector<std::string> lines;
  for (AutoPtr<IGrobPropertyIterator> it = folder->GetProperties(); !it->IsEnd(); it->Next()) {
    lines.push_back(std::string(it->GetPropertyName()) + " " + it->GetFullName() + " " +
                    std::to_string(it->GetPropertyType()));
  }
  return lines;
}

// One entry per direct subfolder, as "Extra=MakeUpSettings.Extra": the short name, then the full
// one.
std::vector<std::string> Folders(IGrobFolder* folder) {
  std::vector<std::string> names;
  for (AutoPtr<IGrobFolderIterator> it = folder->GetFolders(); !it->IsEnd(); it->Next()) {
    names.push_back(std::string(it->GetCurrent()->GetFolderName()) + "=" + it->GetCurrent()->GetFullName());
  }
  return names;
}

}  // namespace

// The properties are added with their folders interleaved: SliderData, LocalState, then SliderData
// again. The folder must still appear once, at the place of its first property, and hold both
// values in the order they were added.
TEST_F(GrobTest, TheDataBrowserShowsDottedNamesAsFoldersWithTypeCodes) {
  AutoPtr<IGrob> grob = MakeGrob();
  grob->AddProperty("sName", "", "g", 256, 4);
  grob->AddProperty("SliderData.fValue", "", 0.0f, 0.0f, 1.0f, 4);
  grob->AddProperty("LocalState.bVisible", "", true, 4);
  grob->AddProperty("SliderData.iSteps", "", Long(3), 4);
  grob->AddProperty("MakeUpSettings.Extra.p3A", "", Math::CPoint3f{}, 4);
  grob->AddProperty("MakeUpSettings.Extra.p4B", "", Math::CPoint4f{}, 4);
  grob->AddProperty("MakeUpSettings.qTurn", "", Math::CQuatf{}, 4);
  auto* browser = static_cast<IGrobDataBrowser*>(grob->GetInterface(IGrobDataBrowser::iid));
  ASSERT_NE(browser, nullptr);

  // The empty name asks for the top folder, whose only property is the one name without a dot.
  AutoPtr<IGrobFolder> top = browser->GetFolder("");
  EXPECT_THAT(Properties(top), ElementsAre("sName sName 4"));
  EXPECT_THAT(Folders(top), ElementsAre("SliderData=SliderData", "LocalState=LocalState", "MakeUpSettings=MakeUpSettings"));
  EXPECT_THAT(Properties(browser->GetFolder("SliderData")),
              ElementsAre("fValue SliderData.fValue 2", "iSteps SliderData.iSteps 1"));
  EXPECT_THAT(Properties(browser->GetFolder("LocalState")), ElementsAre("bVisible LocalState.bVisible 16"));
  // A folder can hold properties and folders at once; Extra's properties must not show up here.
  AutoPtr<IGrobFolder> makeUp = browser->GetFolder("MakeUpSettings");
  EXPECT_THAT(Properties(makeUp), ElementsAre("qTurn MakeUpSettings.qTurn 128"));
  EXPECT_THAT(Folders(makeUp), ElementsAre("Extra=MakeUpSettings.Extra"));
  EXPECT_THAT(Properties(browser->GetFolder("MakeUpSettings.Extra")),
              ElementsAre("p3A MakeUpSettings.Extra.p3A 32", "p4B MakeUpSettings.Extra.p4B 64"));
  // Only a complete folder path finds a folder. The start of a name, a property, an unknown name,
  // a trailing dot and a subfolder without its parent each give null, not an empty folder.
  for (const char* missing : {"Slider", "SliderData.fValue", "Nothing", "MakeUpSettings.", ".Extra"}) {
    EXPECT_EQ(browser->GetFolder(missing).Get(), nullptr) << missing;
  }
}
