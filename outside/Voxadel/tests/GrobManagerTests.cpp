// The grob manager as a subsystem: what it publishes, its root and default parent, and parents.
#include <gmock/gmock.h>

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
