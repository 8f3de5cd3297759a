// Instance ids: from 1, never reused, and null for a grob that is gone; the last release.
#include <cstdlib>

#include "GrobTestSupport.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/GrobRegistry.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrobConnectable.h"
#include "Reflection.h"
#include "SerializationManager.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

TEST_F(GrobTest, InstanceIdsAreNeverReusedAndAGoneGrobIsNotFound) {
  AutoPtr<IGrob> first = MakeGrob();
  AutoPtr<IGrob> second = MakeGrob();
  // Kept as a number, because the grob cannot be asked for it once it is gone.
  ULong firstID = first->GetInstanceID();
  EXPECT_GT(second->GetInstanceID(), firstID);
  EXPECT_EQ(GetGrobByInstanceID(firstID), first.Get());

  // "GrobDestroy" comes once, while the grob is whole, and it is no longer found by then.
  CGrobProbe probe;
  probe.Listen(first, {"GrobDestroy"});
  // Starts true, so that a handler that never ran would fail the check below.
  bool foundWhileGoing = true;
  std::string nameWhileGoing;
  probe.action = [&](Core::CNotificationInfo* info) {
    IGrob* going = static_cast<CGrobDestroyNotificationInfo*>(info)->m_pGrob;
    foundWhileGoing = GetGrobByInstanceID(going->GetInstanceID()) != nullptr;
    nameWhileGoing = going->GetInstanceName();
  };
  first->SetInstanceName("Panel");
  first = nullptr;
  EXPECT_EQ(probe.heard, std::vector<std::string>{"destroy"});
  EXPECT_FALSE(foundWhileGoing);
  EXPECT_EQ(nameWhileGoing, "Panel");
  EXPECT_EQ(GetGrobByInstanceID(firstID), nullptr);
  AutoPtr<IGrob> third = MakeGrob();
  // The freed number must not come back: had the first two been 5 and 6, a third numbered 5 would
  // fail here.
  EXPECT_GT(third->GetInstanceID(), second->GetInstanceID());
  EXPECT_EQ(GetGrobByInstanceID(0), nullptr);
}

// Numbering runs through the whole process, and other tests may have made grobs already. The
// threadsafe style starts the test program anew for the child, so its count begins fresh, and the
// exit code carries the answer back.
TEST(GrobRegistry, TheFirstGrobOfAProcessIsNumberOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        AutoPtr<IGrob> grob(new CBaseGrob);
        grob->Release();
        std::exit(grob->GetInstanceID() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(GrobTest, AHandlerThatReleasesTheGrobDoesNotDestroyItUnderTheCall) {
  // A listener that holds the grob for a moment while it goes must not destroy it a second time.
  {
    AutoPtr<IGrob> grob = MakeGrob();
    CGrobProbe probe;
    probe.Listen(grob, {"GrobDestroy"});
    probe.action = [&](Core::CNotificationInfo* info) {
      AutoPtr<IGrob> held(static_cast<CGrobDestroyNotificationInfo*>(info)->m_pGrob);
    };
    // The handler's AutoPtr takes the count up and back down while the grob is going. If that
    // second drop began another destruction, "GrobDestroy" would be heard twice.
    grob = nullptr;
    EXPECT_EQ(probe.heard.size(), 1u);
  }
  // A handler that drops the last outside reference during a write: the write still completes.
  AutoPtr<IGrob> grob = MakeGrob();
  ULong handle = grob->AddProperty("iValue", "", Long(0), ePropertyModeDefault);
  // The handler empties grob in the middle of the call, so the call goes through a plain pointer,
  // which must not be used after SetProperty returns.
  IGrob* raw = grob.Get();
  CGrobProbe probe;
  probe.Listen(grob, {"SetProp", "GrobDestroy"});
  probe.action = [&](Core::CNotificationInfo*) {
    // The notice being handled is already counted in heard, so size 1 means the "SetProp" and not
    // the "GrobDestroy" that follows.
    if (probe.heard.size() == 1) grob = nullptr;
  };
  raw->SetProperty(handle, Long(3));
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"prop iValue", "destroy"}));
}

TEST_F(GrobTest, TheLibraryRegistersItsClassesByNameAndPublishesNoReflection) {
  struct Case {
    const char* name;
    Long interface;
  } cases[] = {
      {"Voxadel::CBaseGrob", IGrob::iid},
      {"Voxadel::CBaseGrobContainerVector", IGrobContainer::iid},
      {"Voxadel::CBaseBehaviorProcessor", IBehaviorProcessor::iid},
      {"Voxadel::CBaseBehaviorProcessor", IGrobConnectable::iid},
  };
  for (const Case& c : cases) {
    AutoPtr<ICommon> object = kernel.CreateObject(c.name);
    ASSERT_NE(object.Get(), nullptr) << c.name;
    EXPECT_NE(object->GetInterface(c.interface), nullptr) << c.name;
  }
  AutoPtr<IGrob> grob = MakeGrob();
  EXPECT_NE(grob->GetInterface(Core::INotifier::iid), nullptr);
  EXPECT_NE(grob->GetInterface(Core::ISerializable::iid), nullptr);
  // Searching back from position 0 can match only at the start, so a result of 0 means the name
  // begins with the prefix.
  for (const auto& desc : kernel.GetReflectionInfo().classes) EXPECT_NE(desc.name.rfind("Voxadel::", 0), 0u) << desc.name;
}
