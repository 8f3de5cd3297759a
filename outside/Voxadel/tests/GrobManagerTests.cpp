// The grob manager as a subsystem: what it publishes, its root and default parent, parents, and
// containers loading their children through it.
#include <gmock/gmock.h>

#include <cstdint>
#include <cstring>

#include "GrobFileTestSupport.h"
#include "Voxadel/GrobRegistry.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

TEST_F(GrobFileTest, TheManagerIsPublishedWhileItRunsAndHoldsItsGrobsUntilShutdown) {
  Core::CConfigSystem& config = *kernel.GetConfigSystem();
  ASSERT_TRUE(config.ExistProperty("Kelm.grobManager"));
  EXPECT_EQ(config.GetProperty("Kelm.grobManager").GetInterface(IGrobManager::iid), manager.Get());
  EXPECT_STREQ(subsystem->GetName(), "GrobManager");
  IGrob* root = GetGrobByInstanceID(manager->GetDefaultParent());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ContainerOf(root), manager->GetRootGrobContainer());

  MountFolders();
  const ULong id = manager->LoadInstance("Dat/Grobs/Templates/Default.GrobTemplate.qxx", "Loaded", 0);
  IGrob* loaded = manager->GetGrobByInstanceID(id);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetParent(), manager->GetRootGrobContainer());
  EXPECT_EQ(manager->FindRootGrob("Loaded"), loaded);
  EXPECT_EQ(manager->GetGrobByInstanceID(0), nullptr);

  // A parent that is not a container, or no grob at all, is refused.
  AutoPtr<IGrob> grob;
  EXPECT_THAT(ErrorOf([&] { manager->CreateFromTemplate(grob, id, "Default.GrobTemplate.qxx", ""); }),
              ::testing::HasSubstr("is not a container"));
  EXPECT_THAT(ErrorOf([&] { manager->CreateFromTemplate(grob, 999999, "Default.GrobTemplate.qxx", ""); }),
              ::testing::HasSubstr("no grob #999999"));

  subsystem->Shutdown();
  EXPECT_FALSE(config.ExistProperty("Kelm.grobManager"));
  EXPECT_EQ(GetGrobByInstanceID(id), nullptr);  // the root let go of it
}

TEST_F(GrobFileTest, AnAdoptedGrobWithoutAParentGoesUnderTheRootAndIsInitialised) {
  AutoPtr<IGrob> orphan = MakeGrob();
  orphan->AddProperty("soEventProcessor", "", "Fixture::CPanelBehaviour", 256, eObjectKindClass, 4);
  AutoPtr<IGrob> held = MakeContainer();
  AutoPtr<IGrob> child = MakeGrob();
  ContainerOf(held)->AddSubGrob(child);

  manager->AdoptGrob(orphan);
  manager->AdoptGrob(child);
  EXPECT_EQ(orphan->GetParent(), manager->GetRootGrobContainer());
  EXPECT_TRUE(orphan->IsInitialised());
  EXPECT_EQ(child->GetParent(), ContainerOf(held));  // a grob with a place keeps it
  EXPECT_TRUE(child->IsInitialised());
  EXPECT_THAT(ErrorOf([&] { manager->AdoptGrob(nullptr); }), ::testing::HasSubstr("no grob"));
}

namespace {

// The place of a virtual operation in its interface's table: under the Itanium C++ ABI, the
// pointer to a virtual member holds its byte offset in the table plus one.
template <class Member>
std::size_t SlotOf(Member member) {
  struct {
    std::uintptr_t offsetPlusOne;
    std::ptrdiff_t adjustment;
  } raw;
  static_assert(sizeof(raw) == sizeof(member));
  std::memcpy(&raw, &member, sizeof raw);
  return (raw.offsetPlusOne - 1) / sizeof(void*);
}

}  // namespace

TEST(GrobInterface, LoadingAChildIsTheOperationAfterTheConnectedObjects) {
  EXPECT_EQ(SlotOf(static_cast<Long (IGrob::*)()>(&IGrob::Release)), 0u);
  EXPECT_EQ(SlotOf(static_cast<void (IGrob::*)(const char*, ICommon*)>(&IGrob::SetConnectedObject)), 88u);
  EXPECT_EQ(SlotOf(&IGrob::LoadChildInstance), 89u);
}

// A container loads a file as its own child through the grob manager; a grob that holds no
// children refuses, naming itself, and nothing is loaded anywhere.
TEST_F(GrobFileTest, AContainerLoadsAChildFileAndAnyOtherGrobRefusesNamingItself) {
  MountFolders();
  Write("Dat/Child.Grob.qxx", R"(<Grob name="Child"><P n="iValue" t="i" v="7"/></Grob>)");
  Write("Dat/Broken.Grob.qxx", "<Grob name=\"Broken\">\n  <Nonsense/>\n</Grob>");
  AutoPtr<IGrob> container = MakeContainer();
  manager->GetRootGrobContainer()->AddSubGrob(container);
  AutoPtr<IGrob> leaf = MakeGrob();
  leaf->SetInstanceName("Leaf");
  const std::string leafID = "#" + std::to_string(leaf->GetInstanceID());

  struct Case {
    IGrob* loader;
    const char* file;
    const char* name;
    ULong flags;
    const char* error;      // empty: loads
    const char* childName;  // the loaded child's "sName"
  } cases[] = {
      {container, "Dat/Child.Grob.qxx", "Renamed", 0, "", "Renamed"},
      {container, "Dat/Child.Grob.qxx", "", 0, "", "Child"},
      {leaf, "Dat/Child.Grob.qxx", "", 0, "is no container", ""},
      {container, "Dat/Missing.Grob.qxx", "", 0, "Dat/Missing.Grob.qxx", ""},
      {container, "Dat/Broken.Grob.qxx", "", 0, "Dat/Broken.Grob.qxx:2", ""},
      {container, "Dat/Child.Grob.qxx", "", 3, "unknown flags", ""},
  };
  std::vector<std::string> expectedChildren;
  for (const Case& c : cases) {
    const ULong before = RootCount();
    ULong id = 0;
    const std::string error = ErrorOf([&] { id = c.loader->LoadChildInstance(c.file, c.name, c.flags); });
    SCOPED_TRACE(std::string(c.file) + " " + error);
    EXPECT_EQ(RootCount(), before);
    if (*c.error != '\0') {
      EXPECT_THAT(error, ::testing::HasSubstr(c.error));
      continue;
    }
    ASSERT_EQ(error, "<no error>");
    IGrob* child = manager->GetGrobByInstanceID(id);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), ContainerOf(container));
    EXPECT_EQ(child->GetInstanceName(), c.childName);
    EXPECT_EQ(Value<Long>(child, "iValue"), 7);
    EXPECT_TRUE(child->IsInitialised());
    expectedChildren.push_back(c.childName);
  }
  // Only the loads that worked left a child, in their order.
  std::vector<std::string> children;
  for (ULong i = 0; i < ContainerOf(container)->GetNumSubGrobs(); ++i) children.push_back(Child(container, i)->GetInstanceName());
  EXPECT_EQ(children, expectedChildren);
  const std::string refusal = ErrorOf([&] { leaf->LoadChildInstance("Dat/Child.Grob.qxx", "", 0); });
  EXPECT_THAT(refusal, ::testing::AllOf(::testing::HasSubstr(leafID), ::testing::HasSubstr("\"Leaf\"")));

  // Without a grob manager a container can't load either, and says so.
  subsystem->Shutdown();
  EXPECT_THAT(ErrorOf([&] { container->LoadChildInstance("Dat/Child.Grob.qxx", "", 0); }),
              ::testing::HasSubstr("no grob manager runs"));
}
