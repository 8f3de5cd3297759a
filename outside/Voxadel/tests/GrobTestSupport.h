/*
 * Starts the kernel for each test and shuts it down afterwards, and gives the tests grobs made by
 * class name and a listener to watch them with. A test makes its grobs through the fixture,
 * reaches their other interfaces through the two free functions, and attaches a probe to the slots
 * it cares about. The probe turns each notification into a line of text, keeps it, runs the test's
 * own action and then answers with the result the test chose. Grobs must be released before
 * TearDown, so tests hold them in local pointers.
 */
#pragma once
// A started kernel with the engine's libraries and the fixture behaviours loaded, grobs made by
// class name, and a listener that records what a grob's notifier sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Kernel.h"
#include "Notifier.h"
#include "support/ErrorText.h"
#include "support/RecordingLogger.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"

class GrobTest : public ::testing::Test {
protected:
  // The logger is set before the directories are registered, so messages from loading the
  // libraries already go to it.
  void SetUp() override {
    kernel.Init();
    kernel.SetLogger(&logger);
    kernel.RegisterDirectory(ENGINE_DIR);
    kernel.RegisterDirectory(BEHAVIOUR_FIXTURE_DIR);
  }
  // Every grob a test made must be gone before the fixture's code is unloaded.
  void TearDown() override { kernel.Shutdown(); }

  // A failed creation is reported with the class name but does not end the test, and the caller
  // then gets a null pointer.
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> MakeGrob(const char* className = "Voxadel::CBaseGrob") {
    Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> grob = kernel.CreateObject(className);
    EXPECT_NE(grob.Get(), nullptr) << className;
    return grob;
  }
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> MakeContainer() { return MakeGrob("Voxadel::CBaseGrobContainerVector"); }

  // The kernel is one shared instance that outlives the fixture, which is why each test has to
  // leave it shut down.
  Varnoth::Core::CKernel& kernel = Varnoth::Core::CKernel::GetInstance();
  RecordingLogger logger;
};

// The cast is unchecked, so the iid and the type in the cast have to stay a pair.
inline Varnoth::Voxadel::IGrobContainer* ContainerOf(Varnoth::Voxadel::IGrob* grob) {
  return static_cast<Varnoth::Voxadel::IGrobContainer*>(grob->GetInterface(Varnoth::Voxadel::IGrobContainer::iid));
}

inline Varnoth::Core::INotifier* NotifierOf(Varnoth::ICommon* object) {
  return static_cast<Varnoth::Core::INotifier*>(object->GetInterface(Varnoth::Core::INotifier::iid));
}

// Records "<slot> <detail>" for each notification; may act, and answers `result`.
class CGrobProbe : public Varnoth::Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "GrobProbe"; }
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;
  // Listens to the named slots of the grob.
  void Listen(Varnoth::Voxadel::IGrob* grob, std::vector<const char*> slots, Varnoth::ULong priority = 500);

  std::vector<std::string> heard;
  // Runs after the line is recorded, so it already finds the current notification in `heard`.
  std::function<void(Varnoth::Core::CNotificationInfo*)> action;
  ListenerRetInfo result = eContinue;
};

inline void CGrobProbe::Listen(Varnoth::Voxadel::IGrob* grob, std::vector<const char*> slots, Varnoth::ULong priority) {
  for (const char* slot : slots) {
    NotifierOf(grob)->AddListener(slot, this, static_cast<Varnoth::Core::INotifier::ListenerPriority>(priority));
  }
}

inline CGrobProbe::ListenerRetInfo CGrobProbe::Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                                                      Varnoth::Core::CNotificationInfo* info) {
  using namespace Varnoth::Voxadel;
  std::string line;
  // A null info counts as id 0, so the casts below rely on 0 not being the CID of any of these
  // kinds.
  Varnoth::ULong cid = info != nullptr ? info->m_uiCID : 0;
  if (cid == CGrobPropNotificationInfo::CID) {
    auto* prop = static_cast<CGrobPropNotificationInfo*>(info);
    // The key tells removal from change, as both come with the same info type: "removed iValue" or
    // "prop iValue".
    line = std::string(key == Varnoth::FastString("RemProp") ? "removed " : "prop ") + prop->m_szName;
  } else if (cid == CGrobEventNotificationInfo::CID) {
    auto* event = static_cast<CGrobEventNotificationInfo*>(info);
    line = std::string("event ") + event->m_szEventName + " " + std::to_string(event->m_lParameter);
  } else if (cid == CGrobParentNotificationInfo::CID) {
    line = "parent";
  } else if (cid == CGrobDestroyNotificationInfo::CID) {
    line = "destroy";
  }
  (void)notifier;
  // An unrecognised notification is kept as an empty line, so the size of `heard` is the number of
  // notifications received.
  heard.push_back(line);
  if (action) action(info);
  return result;
}
