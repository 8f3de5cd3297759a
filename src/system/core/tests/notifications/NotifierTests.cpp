/*
 * Drives notifiers and listeners through their public calls: slots are looked up by key, listeners
 * are called by priority, and connections are counted, ended and cleaned up on destruction. Probe
 * listeners count what reaches them and append their names to one shared list, which the
 * NotifierTest fixture supplies for the length of a test, so the order of calls across several
 * listeners can be compared as a whole. A probe's action runs inside Notify, which is how tests
 * change slots, nest walks or throw in the middle of a walk. Later tests cover the id counter and
 * what a saved notifier brings back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/ErrorText.h"
#include "ErrorHandler.h"
#include "Notifier.h"
#include "serialization/SerializationFixture.h"

using namespace Varnoth;
using namespace Varnoth::Core;

namespace {

// Points at the running fixture's list. It is null in tests without that fixture, and the probes
// then skip the recording.
std::vector<std::string>* g_calls = nullptr;

// A listener that records what reaches it and can act from inside Notify.
class CProbeListener : public CBaseNotifyListener {
public:
  explicit CProbeListener(std::string name) : m_name(std::move(name)) {}
  const char* GetName() override { return "ProbeListener"; }
  ListenerRetInfo Notify(const FastString& key, INotifier* notifier, CNotificationInfo* info) override {
    ++notified;
    lastKey = key;
    lastInfo = info;
    // Recording comes before the action, so a listener that throws or removes itself in its action
    // still shows up in the list.
    if (g_calls != nullptr) g_calls->push_back(m_name);
    if (action) action(notifier);
    return result;
  }
  void OnConnect(INotifier*) override { ++connects; }
  void OnDisconnect(INotifier*) override { ++disconnects; }
  Long Count() const { return GetRefCount(); }

  int notified = 0, connects = 0, disconnects = 0;
  FastString lastKey = FastString("");
  // Starts as a non-null marker that is not dereferenced. A later nullptr here therefore proves
  // that Notify ran and was handed a null info, rather than that nothing happened.
  CNotificationInfo* lastInfo = reinterpret_cast<CNotificationInfo*>(1);
  // Returned from each Notify. A test sets it to eStop to end a walk at this listener.
  ListenerRetInfo result = eContinue;
  std::function<void(INotifier*)> action;

private:
  std::string m_name;
};

class CProbeNotifier : public CBaseNotifier {
public:
  CProbeNotifier() { fire = CreateNotifySlot("Fire"); }
  ULong fire;
};

class NotifierTest : public ::testing::Test {
protected:
  void SetUp() override { g_calls = &calls; }
  // The list dies with the fixture, so the global pointer must not outlive it.
  void TearDown() override { g_calls = nullptr; }
  std::vector<std::string> calls;
};

}  // namespace

// A key is eight characters packed into two 32-bit words, the first character in the lowest byte:
// 'D' is 0x44 and ends the first word's value 0x74736544. Longer names that agree in their first
// eight characters are the same key, while a shorter name differs because its remaining bytes are
// zero.
TEST(FastString, KeysAreTheFirstEightCharacters) {
  EXPECT_TRUE(FastString("UpdateTool") == FastString("UpdateTo"));
  EXPECT_FALSE(FastString("Update") == FastString("UpdateTo"));
  constexpr FastString destroy("Destroy");
  EXPECT_EQ(destroy.words[0], 0x74736544u);  // "Dest"
  EXPECT_EQ(destroy.words[1], 0x00796F72u);  // "roy", zero after the end
  EXPECT_EQ(FastString("").words[0], 0u);
}

TEST(Notifier, SlotsAreFoundByKey) {
  CProbeNotifier notifier;
  EXPECT_STREQ(notifier.GetName(), "BaseNotifier");
  // The base has already made the slot "Destroy" as number 0. Asking for an existing key gives
  // back its number instead of adding a slot.
  EXPECT_EQ(notifier.CreateNotifySlot("Destroy"), 0u);
  ULong a = notifier.CreateNotifySlot("UpdateTool");
  EXPECT_EQ(notifier.CreateNotifySlot("UpdateTo"), a);
  // The slot keeps the full name it was first created with, although only eight characters count
  // in the lookup.
  EXPECT_STREQ(notifier.GetSlotName(a), "UpdateTool");
  EXPECT_NE(notifier.CreateNotifySlot("Update"), a);
  // The four are "Destroy", "Fire", "UpdateTool" and "Update". "UpdateTo" added none.
  EXPECT_EQ(notifier.GetNumSlots(), 4u);
  ULong id = 0;
  EXPECT_FALSE(notifier.ExistSlot("Missing", id));
  // A failed lookup overwrites the id, here 0, with 0xFFFFFFFF, so that the result can't be
  // mistaken for slot 0.
  EXPECT_EQ(id, 0xFFFFFFFFu);
  EXPECT_TRUE(notifier.ExistSlot("Fire", id));
  EXPECT_EQ(id, notifier.fire);
  EXPECT_NE(notifier.GetInterface(INotifier::iid), nullptr);
  EXPECT_NE(notifier.GetInterface(INotifyListener::iid), nullptr);
  // Asking for ICommon must give the same pointer whichever interface the question starts from,
  // because that pointer serves as the object's identity.
  EXPECT_EQ(notifier.GetInterface(INotifier::iid)->GetInterface(ICommon::iid), notifier.GetInterface(ICommon::iid));
}

TEST_F(NotifierTest, ListenersAreCalledByPriorityAndMayStopTheWalk) {
  CProbeNotifier notifier;
  CProbeListener low("low"), middle("middle"), high("high");
  // Added in the order middle, low, high, so that neither insertion order nor its reverse could
  // give the expected result. One of the three is added by slot name to cover that overload too.
  notifier.AddListener(notifier.fire, &middle, static_cast<INotifier::ListenerPriority>(500));
  notifier.AddListener("Fire", &low, static_cast<INotifier::ListenerPriority>(100));
  notifier.AddListener(notifier.fire, &high, static_cast<INotifier::ListenerPriority>(900));
  CNotificationInfo info;
  notifier.NotifyListeners(notifier.fire, &info);
  EXPECT_EQ(calls, (std::vector<std::string>{"high", "middle", "low"}));
  EXPECT_EQ(high.lastInfo, &info);
  EXPECT_TRUE(high.lastKey == FastString("Fire"));

  calls.clear();
  // The listener that answers eStop is still called itself. Only those after it, here "low" with
  // priority 100, are left out.
  middle.result = INotifyListener::eStop;
  notifier.NotifyListeners(notifier.fire, &info);
  EXPECT_EQ(calls, (std::vector<std::string>{"high", "middle"}));
  middle.result = INotifyListener::eContinue;
  calls.clear();
  // A stop holds for one walk only: the next one reaches all three again.
  notifier.NotifyListeners(notifier.fire, &info);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(NotifierTest, ConnectionsCountAndHandlesAreNeverReused) {
  CProbeNotifier notifier;
  CProbeListener listener("l");
  auto priority = static_cast<INotifier::ListenerPriority>(500);
  ULong handle = notifier.AddListener(notifier.fire, &listener, priority);
  // Adding the same listener to the same slot at the same priority raises the connection's count
  // to 2 and returns the same handle. OnConnect runs for the first add only.
  EXPECT_EQ(notifier.AddListener(notifier.fire, &listener, priority), handle);
  EXPECT_EQ(listener.connects, 1);

  // Another priority is refused, and the refusal does not count as a connection.
  EXPECT_EQ(ErrorOf([&] { notifier.AddListener(notifier.fire, &listener, static_cast<INotifier::ListenerPriority>(100)); }),
            "Priority conflict. Listener already connected to slot \"Fire\" with handle " + std::to_string(handle) +
                " in notifier BaseNotifier and priority 500");
  // The count goes from 2 to 1, so the listener is still connected. Had the refused add been
  // counted, the second removal below would not end the connection either.
  notifier.RemoveListener(handle);
  ULong found = 0;
  EXPECT_TRUE(notifier.IsConnected(notifier.fire, &listener, found));
  EXPECT_EQ(found, handle);
  notifier.RemoveListener(handle);
  EXPECT_FALSE(notifier.IsConnected("Fire", &listener, found));
  EXPECT_EQ(found, 0xFFFFFFFFu);
  EXPECT_EQ(listener.disconnects, 1);
  // Once the count has reached zero the handle is retired, and using it again is an error rather
  // than a silent no-op.
  EXPECT_EQ(ErrorOf([&] { notifier.RemoveListener(handle); }),
            "Invalid handle passed to RemoveListener(): " + std::to_string(handle));

  // The new connection gets a higher handle than the ended one, so an old handle kept by a caller
  // can't remove a connection made later.
  EXPECT_GT(notifier.AddListener(notifier.fire, &listener, priority), handle);
  // Each row pairs a failing call with its exact message. Adding by name puts its own line in
  // front of the lookup's message, while IsConnected passes the lookup's message on alone.
  struct Case {
    std::function<void()> call;
    const char* text;
  } errors[] = {
      {[&] { notifier.AddListener("x", &listener, priority); }, "Can't AddListener()\nSlot \"x\" not found in notifier BaseNotifier"},
      {[&] { notifier.IsConnected("x", &listener, found); }, "Slot \"x\" not found in notifier BaseNotifier"},
      {[&] { notifier.Lock(); }, "Not implemented"},
      {[&] { notifier.Unlock(); }, "Not implemented"},
  };
  for (const Case& c : errors) EXPECT_EQ(ErrorOf(c.call), c.text);
}

TEST_F(NotifierTest, ListenersMayChangeTheSlotFromInsideAWalk) {
  CProbeNotifier notifier;
  CProbeListener first("first"), second("second"), third("third"), late("late");
  auto at = [](Long p) { return static_cast<INotifier::ListenerPriority>(p); };
  ULong firstHandle = notifier.AddListener(notifier.fire, &first, at(900));
  notifier.AddListener(notifier.fire, &second, at(500));
  ULong thirdHandle = notifier.AddListener(notifier.fire, &third, at(300));
  // The first removes itself and the third, adds a listener that sorts after it, and adds the
  // third again where it was: the new connection is called once, the removed one not at all.
  ULong thirdAgain = 0;
  // Runs while the walk stands at priority 900. The second listener at 500 is untouched and must
  // still be reached, although entries on both sides of it change.
  first.action = [&](INotifier* n) {
    n->RemoveListener(firstHandle);
    n->RemoveListener(thirdHandle);
    n->AddListener(notifier.fire, &late, at(100));
    thirdAgain = n->AddListener(notifier.fire, &third, at(300));
  };
  notifier.NotifyListeners(notifier.fire, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third", "late"}));
  EXPECT_NE(thirdAgain, thirdHandle);
  first.action = nullptr;
  calls.clear();
  notifier.NotifyListeners(notifier.fire, nullptr);
  // The first removed itself during the previous walk, so the remaining three are called in the
  // order 500, 300, 100.
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "third", "late"}));
  // Two connects against one disconnect: adding the third again made a new connection instead of
  // reviving the removed one.
  EXPECT_EQ(third.connects, 2);
  EXPECT_EQ(third.disconnects, 1);
}

TEST_F(NotifierTest, NestedWalksAndThrowingListenersLeaveTheNotifierWhole) {
  // Created on the heap because the last Release at the end of the test has to destroy it.
  auto* notifier = new CProbeNotifier;
  CProbeListener outer("outer"), inner("inner"), last("last");
  auto at = [](Long p) { return static_cast<INotifier::ListenerPriority>(p); };
  notifier->AddListener(notifier->fire, &outer, at(900));
  ULong innerHandle = notifier->AddListener(notifier->fire, &inner, at(500));
  notifier->AddListener(notifier->fire, &last, at(100));
  // A nested walk of the same slot removes the entry the outer walk is about to reach.
  int depth = 0;
  outer.action = [&](INotifier*) {
    // Only the first call goes on to nest. Without this test the nested walk would call the outer
    // listener again and recurse without end.
    if (depth++ > 0) return;
    notifier->RemoveListener(innerHandle);
    notifier->NotifyListeners(notifier->fire, nullptr);
  };
  notifier->NotifyListeners(notifier->fire, nullptr);
  // The first "outer" comes from the outer walk, then the nested walk adds "outer" and "last", and
  // the resumed outer walk adds the second "last". The inner listener was removed before either
  // walk got to it.
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "last", "last"}));

  // A listener that throws leaves no walk open: a later removal really erases the entry.
  outer.action = [](INotifier*) { Raise("listener failed"); };
  EXPECT_THROW(notifier->NotifyListeners(notifier->fire, nullptr), CException);
  outer.action = nullptr;
  ULong handle = 0;
  // Asks the notifier for the handle, since the one from AddListener was not kept. The rest of the
  // test depends on it, hence ASSERT.
  ASSERT_TRUE(notifier->IsConnected(notifier->fire, &last, handle));
  notifier->RemoveListener(handle);
  calls.clear();
  notifier->NotifyListeners(notifier->fire, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"outer"});

  // The reference taken for the walk was given back: releasing the creator's destroys it.
  EXPECT_EQ(notifier->Release(), 0);
  EXPECT_EQ(outer.disconnects, 1);
}

// Destruction sends a last notification on the slot "Destroy", with a null info, and then each
// connected listener is told once that it is disconnected, however often it was added. Listeners
// on other slots get the disconnect but no notification, which is why the user's count stays at 0.
TEST_F(NotifierTest, DestroyingANotifierSaysSoAndDisconnectsEveryone) {
  auto* notifier = new CProbeNotifier;
  CProbeListener watcher("watcher"), user("user");
  auto priority = static_cast<INotifier::ListenerPriority>(500);
  notifier->AddListener("Destroy", &watcher, priority);
  notifier->AddListener(notifier->fire, &user, priority);
  notifier->AddListener(notifier->fire, &user, priority);  // counted twice, disconnected once
  notifier->Release();
  EXPECT_EQ(watcher.notified, 1);
  EXPECT_EQ(watcher.lastInfo, nullptr);
  EXPECT_TRUE(watcher.lastKey == FastString("Destroy"));
  EXPECT_EQ(watcher.disconnects, 1);
  EXPECT_EQ(user.disconnects, 1);
  EXPECT_EQ(user.notified, 0);
}

TEST_F(NotifierTest, AListenerThatFailsOnDestroyDoesNotStopTheDestruction) {
  auto* notifier = new CProbeNotifier;
  CProbeListener failing("failing"), other("other");
  auto priority = static_cast<INotifier::ListenerPriority>(500);
  notifier->AddListener("Destroy", &failing, priority);
  notifier->AddListener(notifier->fire, &other, priority);
  // This throws during the notifier's destruction. The error must be held back there, because an
  // exception leaving a destructor ends the program by default, and the other listener would not
  // be disconnected.
  failing.action = [](INotifier*) { Raise("listener failed"); };
  EXPECT_EQ(notifier->Release(), 0);
  EXPECT_EQ(failing.disconnects, 1);
  EXPECT_EQ(other.disconnects, 1);
}

// A listener whose OnDisconnect raises an error.
class CFailingOnDisconnect : public CProbeListener {
public:
  CFailingOnDisconnect() : CProbeListener("failing") {}
  void OnDisconnect(INotifier* notifier) override {
    // Counted before the error is raised, so that the failed call is included in disconnects.
    CProbeListener::OnDisconnect(notifier);
    Raise("cannot let go");
  }
};

TEST_F(NotifierTest, AConnectionEndsEvenWhenTheListenerFailsToLetGo) {
  auto priority = static_cast<INotifier::ListenerPriority>(500);
  // Declared outside the block so that it outlives both notifiers. Its own destructor runs last
  // and would reveal a connection it still believes in.
  CFailingOnDisconnect listener;
  {
    CProbeNotifier notifier;
    ULong handle = notifier.AddListener(notifier.fire, &listener, priority);
    // The listener's error reaches the caller of RemoveListener, but the connection is gone by
    // then: the lookup fails and the handle is invalid.
    EXPECT_EQ(ErrorOf([&] { notifier.RemoveListener(handle); }), "cannot let go");
    ULong found = 0;
    EXPECT_FALSE(notifier.IsConnected(notifier.fire, &listener, found));
    EXPECT_EQ(ErrorOf([&] { notifier.RemoveListener(handle); }),
              "Invalid handle passed to RemoveListener(): " + std::to_string(handle));
  }
  // A notifier destroyed under a failing listener leaves nothing of itself in the listener: its
  // memory is overwritten, and the listener's own end must not reach for it.
  alignas(CProbeNotifier) unsigned char storage[sizeof(CProbeNotifier)];
  // Placed in a local buffer so that the memory still belongs to the test after the notifier's end
  // and may be overwritten. The destructor is therefore called directly, since a delete would free
  // memory that did not come from new.
  auto* notifier = new (storage) CProbeNotifier;
  notifier->AddListener(notifier->fire, &listener, priority);
  notifier->~CProbeNotifier();
  std::memset(storage, 0xFF, sizeof storage);
  // One disconnect comes from the explicit removal in the block and one from the second notifier's
  // destruction.
  EXPECT_EQ(listener.disconnects, 2);
}

TEST_F(NotifierTest, DestroyingAListenerLeavesEveryNotifier) {
  CProbeNotifier notifier;
  ULong other = notifier.CreateNotifySlot("Other");
  auto priority = static_cast<INotifier::ListenerPriority>(500);
  {
    CProbeListener gone("gone");
    notifier.AddListener(notifier.fire, &gone, priority);
    // The second add raises the count to 2. The listener's destructor must drop the whole
    // connection, not one count of it, and do so in both slots.
    notifier.AddListener(notifier.fire, &gone, priority);
    notifier.AddListener(other, &gone, priority);
  }
  notifier.NotifyListeners(notifier.fire, nullptr);
  notifier.NotifyListeners(other, nullptr);
  EXPECT_TRUE(calls.empty());

  CProbeListener copySource("source");
  notifier.AddListener(notifier.fire, &copySource, priority);
  CProbeListener copy(copySource);  // a copy holds no connections
  ULong handle = 0;
  EXPECT_FALSE(notifier.IsConnected(notifier.fire, &copy, handle));
  CProbeNotifier notifierCopy(notifier);
  // The copy has only the base's own "Destroy" slot. "Fire" and "Other" are not taken over, nor is
  // the source's listener.
  EXPECT_EQ(notifierCopy.GetNumSlots(), 1u);
}

TEST(NotificationCID, OneCounterHandsOutIds) {
  ULong first = CNotificationCIDDispatcher::GetCID();
  ULong second = CNotificationCIDDispatcher::GetCID();
  // Compared with the first id rather than a fixed number, because the counter is shared and other
  // code may have drawn from it earlier.
  EXPECT_EQ(second, first + 1);
  // The static member holds the id that the next call will hand out.
  EXPECT_EQ(CNotificationCIDDispatcher::m_uiNextCID, second + 1);
}

// ---- saving notifiers ----

namespace SerializationTesting {

class CSavedNotifier : public CBaseNotifier {
public:
  static constexpr ULong implID = 9301;
  // Slots made in the constructor exist again after loading, although the file does not mention
  // them.
  CSavedNotifier() { CreateNotifySlot("Fire"); }
  const char* GetName() override { return "CSavedNotifier"; }
  ULong GetImplID() override { return implID; }
};

TEST_F(SerializationTest, NotifiersSaveOnlyTheirPartsVersion) {
  // Registered with its factory under implID so that reading can create the object again.
  Core::RegisterObjectClass<CSavedNotifier>(kernel, CSavedNotifier::implID, "None", Factory<CSavedNotifier>, "");
  AutoPtr<CSavedNotifier> notifier = Make<CSavedNotifier>();
  CProbeListener listener("listener");
  notifier->AddListener("Fire", &listener, static_cast<INotifier::ListenerPriority>(500));
  EXPECT_NE(listener.GetInterface(ISerializable::iid), nullptr);

  AutoPtr<ISerializable> saved = notifier;
  ASSERT_NE(saved.Get(), nullptr);
  Write("Dat/notifier.xml", Manager::eModeXML, Manager::eCheckTypes,
        [&](Manager& manager) { SerializeObject(manager, saved, "Notifier"); });
  std::string text = Bytes("Dat/notifier.xml");
  EXPECT_NE(text.find("parent_version"), std::string::npos) << text;
  EXPECT_EQ(text.find("Fire"), std::string::npos);  // slots and connections are not saved

  AutoPtr<ISerializable> loaded;
  Read("Dat/notifier.xml", [&](Manager& manager) { UnserializeObject(manager, loaded, "Notifier"); });
  AutoPtr<INotifier> slots = loaded;
  ASSERT_NE(slots.Get(), nullptr);
  // "Destroy" and "Fire", both made while the object was constructed, as the file holds no slot
  // names.
  EXPECT_EQ(slots->GetNumSlots(), 2u);
  ULong handle = 0;
  // The original notifier's connection to this listener did not travel with the saved object.
  EXPECT_FALSE(slots->IsConnected("Fire", &listener, handle));
}

}  // namespace SerializationTesting
