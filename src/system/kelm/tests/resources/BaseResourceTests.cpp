// One resource: its load and unload with their notifications, its lock count, the frame it was
// last asked for, and the order in which resources are given up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceTestSupport.h"

namespace ResourceFixture {
namespace {

using Kelm::CBaseResource;
using Kelm::IResource;
using Strings = std::vector<std::string>;

// Writes a slot's name into a journal, with whether the resource is loaded at that moment.
class CJournalListener : public Core::CBaseNotifyListener {
public:
  // The journal is borrowed and must outlive the listener; the slot name is copied.
  CJournalListener(Strings* journal, const char* slot) : m_journal(journal), m_slot(slot) {}
  const char* GetName() override { return "CJournalListener"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier* notifier, Core::CNotificationInfo*) override {
    AutoPtr<IResource> resource(static_cast<IResource*>(notifier->GetInterface(IResource::iid)));
    // The state is read while the slot is being told, so a line such as "PreUnload (loaded)"
    // proves both the order of the slots and the moment at which the state changes.
    m_journal->push_back(m_slot + (resource->IsLoaded() ? " (loaded)" : " (unloaded)"));
    return eContinue;
  }

private:
  Strings* m_journal;
  std::string m_slot;
};

// Keeps the last access frame that a resource shows when a slot is told.
class CFrameListener : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "CFrameListener"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier* notifier, Core::CNotificationInfo*) override {
    AutoPtr<IResource> resource(static_cast<IResource*>(notifier->GetInterface(IResource::iid)));
    // A later notification overwrites the value, so it shows the most recent one; 0 also stands
    // for a listener that was never told.
    frameSeen = resource->GetLastAccessFrame();
    return eContinue;
  }
  ULong frameSeen = 0;
};

class ResourceLoadTest : public ResourceSystemTest {
protected:
  // Listens to the four slots of a resource, writing into the system's journal.
  void Listen(CBaseResource& resource) {
    for (const char* slot : {"PreLoad", "PostLoad", "PreUnload", "PostUnload"}) {
      listeners.emplace_back(new CJournalListener(&system->journal, slot));
      // Gives up the reference the object was created with; the pointer in the vector holds its
      // own and keeps the listener alive.
      listeners.back()->Release();
      resource.AddListener(slot, listeners.back(), Core::INotifier::eDefaultPriority);
    }
  }
  std::vector<AutoPtr<CJournalListener>> listeners;
};

TEST_F(ResourceLoadTest, LoadAndUnloadAreToldAroundTheKindsOwnWork) {
  Start();
  AutoPtr<IResource> resource = LoadAt(1, "Dat/Textures/Stone.tga#300");
  ASSERT_NE(resource, nullptr);
  // Back to unloaded before listening, so that the journal shows one full round from a known
  // start.
  resource->Unload();
  system->journal.clear();
  Listen(AsBase(resource));

  resource->Load();
  resource->Load();  // loaded already: nothing more than a fresh access frame
  resource->Unload();
  resource->Unload();
  EXPECT_EQ(system->journal, (Strings{"PreLoad (unloaded)", "load Dat/Textures/Stone.tga#300", "PostLoad (loaded)",
                                      "PreUnload (loaded)", "unload Dat/Textures/Stone.tga#300",
                                      "PostUnload (unloaded)"}));
  // The load and unload made before the journal was cleared are counted as well: one round before
  // and one after make 2 each. The repeated Load and Unload add nothing.
  EXPECT_EQ(system->GetLoadCount(), 2u);
  EXPECT_EQ(system->GetUnloadCount(), 2u);
  EXPECT_EQ(system->GetUsedMemory(), 0u);
}

TEST_F(ResourceLoadTest, AFileThatCannotBeLoadedLeavesTheResourceUnloadedAndCountsNothing) {
  Start();
  AutoPtr<IResource> kept = LoadAt(1, "Dat/Textures/Stone.tga#300");

  EXPECT_EQ(LoadAt(2, "Dat/Textures/missing.tga#500"), nullptr);
  EXPECT_EQ(LoadAt(3, "Dat/Textures/missing.tga#500"), nullptr);  // tried again, as the file may come

  EXPECT_EQ(system->journal, (Strings{"load Dat/Textures/Stone.tga#300", "load Dat/Textures/missing.tga#500",
                                      "load Dat/Textures/missing.tga#500"}));
  // Only the 300 bytes of the stone count; the 500 of the missing file are not charged at either
  // attempt.
  EXPECT_EQ(system->GetUsedMemory(), 300u);
  EXPECT_EQ(system->GetLoadCount(), 1u);
  // Three requests but two objects: the failed resource stays in the database and is used again
  // for the second attempt.
  EXPECT_EQ(system->created, 2u);
}

TEST_F(ResourceLoadTest, ListenersOfAFailedLoadHearBothSlotsAndSeeItUnloaded) {
  Start();
  // Made by hand instead of through a named load, so that the listeners are in place before the
  // very first attempt.
  AutoPtr<CBaseResource> missing(new CTestResource("missing.tga", system, &system->journal));
  missing->Release();
  Listen(*missing);
  missing->Load();
  EXPECT_FALSE(missing->IsLoaded());
  // "PostLoad" is told after a failure too, so a listener has to ask IsLoaded instead of taking
  // the slot as a sign of success.
  EXPECT_EQ(system->journal, (Strings{"PreLoad (unloaded)", "load missing.tga", "PostLoad (unloaded)"}));
}

TEST_F(ResourceLoadTest, AResourceWithoutOwnerNeitherLoadsNorUnloads) {
  // A frame other than 0 makes the check of the access frame mean something: had Load taken it,
  // the resource would show 9.
  frame = 9;
  AutoPtr<CBaseResource> alone(new CTestResource("alone.tga", nullptr, &system->journal));
  alone->Release();
  alone->Load();
  EXPECT_FALSE(alone->IsLoaded());
  EXPECT_EQ(alone->GetLastAccessFrame(), 0u);
  EXPECT_TRUE(system->journal.empty());
}

TEST_F(ResourceLoadTest, EveryLoadTakesTheFrameCountAsLastAccess) {
  Start();
  AutoPtr<IResource> first = LoadAt(3, "Dat/Textures/Stone.tga");
  EXPECT_EQ(first->GetLastAccessFrame(), 3u);
  AutoPtr<IResource> again = LoadAt(8, "Dat/Textures/Stone.tga");
  // The second request finds the loaded resource and does no further work than moving its access
  // frame from 3 to 8.
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->GetLastAccessFrame(), 8u);
  EXPECT_EQ(system->GetLoadCount(), 1u);
  EXPECT_EQ(system->journal, Strings{"load Dat/Textures/Stone.tga"});
}

TEST_F(ResourceLoadTest, TheAccessFrameIsTakenBeforeTheLoadBegins) {
  Start();
  AutoPtr<IResource> resource = LoadAt(2, "Dat/Textures/Stone.tga");
  // The resource has to be unloaded first, since a loaded one would not tell "PreLoad" again.
  resource->Unload();
  AutoPtr<CFrameListener> listener(new CFrameListener);
  listener->Release();
  AsBase(resource).AddListener("PreLoad", listener, Core::INotifier::eDefaultPriority);
  LoadAt(7, "Dat/Textures/Stone.tga");
  // Were the frame taken after the notification, the listener would still see 2, the frame of the
  // first load.
  EXPECT_EQ(listener->frameSeen, 7u);
}

TEST_F(ResourceSystemTest, ALockedResourceStaysLoadedAndAnUnpairedUnlockLocksNothing) {
  Start();
  AutoPtr<IResource> resource = LoadAt(1, "Dat/Textures/Stone.tga");
  resource->Unlock();  // at 0: stays 0 instead of wrapping to a lock for good
  EXPECT_EQ(resource->GetLockCount(), 0u);

  resource->Lock();
  resource->Lock();
  resource->Unlock();
  // Two locks less one unlock leave a count of 1, and Unload passes over a locked resource without
  // an error.
  resource->Unload();
  EXPECT_TRUE(resource->IsLoaded());
  EXPECT_EQ(resource->GetLockCount(), 1u);

  resource->Unlock();
  resource->Unload();
  EXPECT_FALSE(resource->IsLoaded());
}

TEST_F(ResourceSystemTest, ACopyIsANotifierOfItsOwnWithTheSameState) {
  Start();
  AutoPtr<IResource> original = LoadAt(4, "Dat/Textures/Stone.tga#64");
  original->SetPriority(3);
  original->Lock();
  // AsBase gives the base class, so the cast back to the test's own kind is needed to reach its
  // copy constructor.
  AutoPtr<CBaseResource> copy(new CTestResource(static_cast<CTestResource&>(AsBase(original))));
  copy->Release();
  EXPECT_STREQ(copy->GetResourceName(), "Dat/Textures/Stone.tga#64");
  EXPECT_TRUE(copy->IsLoaded());
  EXPECT_EQ(copy->GetPriority(), 3u);
  EXPECT_EQ(copy->GetLockCount(), 1u);
  EXPECT_EQ(copy->GetLastAccessFrame(), 4u);
  EXPECT_EQ(copy->GetOwner(), system.Get());
  ULong slot = 0;
  EXPECT_TRUE(copy->ExistSlot("PostUnload", slot));
}

// The order of eviction: true when `a` is to be unloaded before `b`.
struct ResourceState {
  // The defaults describe an unlocked, loaded resource, so a row of the table names just the
  // members in which it departs from that.
  bool locked = false;
  bool loaded = true;
  ULong priority = 0;
  Long frame = 1;
  ULong size = 10;
};

// One row: two states and the answer expected from a.MorePrioritaryThan(b). The rule text names
// the row when a check fails.
struct OrderCase {
  const char* rule;
  ResourceState a;
  ResourceState b;
  bool aFirst;
};

class EvictionOrderTest : public ResourceSystemTest {
protected:
  // Brings a fresh resource into the wanted state. The frame comes from the load and the size from
  // the name, as in "a0#10".
  CBaseResource& Make(const char* tag, const ResourceState& state) {
    AutoPtr<IResource> resource = LoadAt(state.frame, (std::string(tag) + "#" + std::to_string(state.size)).c_str());
    resource->SetPriority(state.priority);
    // Unloading has to come before locking, because a locked resource would stay loaded.
    if (!state.loaded) resource->Unload();
    if (state.locked) resource->Lock();
    return AsBase(resource);  // the database keeps it
  }
};

TEST_F(EvictionOrderTest, TheFirstRuleThatSeparatesTwoResourcesDecides) {
  ResourceState plain;
  ResourceState locked{.locked = true};
  ResourceState unloaded{.loaded = false};
  // The rules apply in the order lock, loaded state, priority, frame, size, and the first
  // difference decides. With priority 2 against 1, `a` goes first although its frame 9 and size 99
  // would both put it later. Two locked, two unloaded or two equal resources answer false, so
  // neither comes before the other.
  const OrderCase cases[] = {
      {"a locked one comes last", locked, plain, false},
      {"before a locked one", plain, locked, true},
      {"two locked ones", {.locked = true, .frame = 0, .size = 1}, locked, false},
      {"locked before unloaded", locked, unloaded, false},
      {"unloaded before locked", unloaded, locked, true},
      {"an unloaded one comes after a loaded one", unloaded, plain, false},
      {"a loaded one before an unloaded one", plain, unloaded, true},
      {"two unloaded ones", unloaded, unloaded, false},
      {"unloaded before priority", {.loaded = false, .priority = 9}, plain, false},
      {"the higher priority value first", {.priority = 2}, {.priority = 1}, true},
      {"the lower priority value later", {.priority = 1}, {.priority = 2}, false},
      {"priority before frame and size", {.priority = 2, .frame = 9, .size = 99}, {.priority = 1}, true},
      {"the older frame first", {.frame = 3}, {.frame = 5}, true},
      {"the newer frame later", {.frame = 5}, {.frame = 3}, false},
      {"frame before size", {.frame = 3, .size = 99}, {.frame = 5, .size = 1}, true},
      {"the smaller size first", {.size = 10}, {.size = 20}, true},
      {"the larger size later", {.size = 20}, {.size = 10}, false},
      {"equal in everything", plain, plain, false},
  };
  Start();
  int row = 0;
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // The row number keeps the names apart; with a repeated name the database would give back a
    // resource that still carries an earlier row's lock and priority.
    std::string tag = std::to_string(row++);
    CBaseResource& a = Make(("a" + tag).c_str(), c.a);
    CBaseResource& b = Make(("b" + tag).c_str(), c.b);
    EXPECT_EQ(a.MorePrioritaryThan(b), c.aFirst);
  }
}

}  // namespace
}  // namespace ResourceFixture
