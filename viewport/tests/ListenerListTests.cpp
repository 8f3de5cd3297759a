// The listener list the event manager, the viewport and the pickable objects deliver through:
// listeners that remove, release and add listeners while a delivery runs, in both delivery orders.
// A listener called after it was released shows under the address sanitizer.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Mirevo/ListenerList.h"

namespace {

using Mirevo::CListenerList;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;
using Log = std::vector<std::string>;

struct CParticipant {
  std::string name;
  Log& log;
  std::function<void()> during;  // runs inside its first call only
};

// The participants by name, each on the heap so that a release frees it; the list holds plain
// pointers, as its owners do.
class Scene {
public:
  CParticipant* Make(const std::string& name) {
    held[name] = std::make_unique<CParticipant>(CParticipant{name, log, nullptr});
    return held[name].get();
  }
  void Release(const std::string& name) { held.erase(name); }
  CParticipant* operator[](const std::string& name) { return held.at(name).get(); }

  void Deliver(bool lastFirst) {
    const auto call = [](CParticipant& participant) {
      participant.log.push_back(participant.name);
      if (auto during = std::exchange(participant.during, nullptr)) during();
    };
    if (lastFirst) {
      list.DeliverLastToFirst(call);
    } else {
      list.DeliverFirstToLast(call);
    }
  }

  CListenerList<CParticipant> list;
  Log log;
  std::map<std::string, std::unique_ptr<CParticipant>> held;
};

struct Case {
  const char* what;
  std::vector<std::string> deliveryOrder;  // the listeners as the first delivery meets them
  std::function<void(Scene&, bool lastFirst)> arrange;
  Log first;
  Log second;  // in any order: an added listener's place depends on the delivery order
};

const Case kCases[] = {
    {"a listener removes and releases one not called yet",
     {"A", "B", "C"},
     [](Scene& scene, bool) {
       scene["A"]->during = [&scene] {
         scene.list.Remove(scene["B"]);
         scene.Release("B");
       };
     },
     {"A", "C"},
     {"A", "C"}},
    {"a listener removes one already called",
     {"A", "B", "C"},
     [](Scene& scene, bool) { scene["B"]->during = [&scene] { scene.list.Remove(scene["A"]); }; },
     {"A", "B", "C"},
     {"B", "C"}},
    {"a listener removes itself and releases itself",
     {"A", "B"},
     [](Scene& scene, bool) {
       scene["A"]->during = [&scene] {
         scene.list.Remove(scene["A"]);
         scene.Release("A");
       };
     },
     {"A", "B"},
     {"B"}},
    {"an added listener waits for the next delivery",
     {"A", "B"},
     [](Scene& scene, bool) {
       scene.Make("D");
       scene["A"]->during = [&scene] { scene.list.Add(scene["D"]); };
     },
     {"A", "B"},
     {"A", "B", "D"}},
    {"a listener removed and added again waits for the next delivery",
     {"A", "B", "C"},
     [](Scene& scene, bool) {
       scene["A"]->during = [&scene] {
         scene.list.Remove(scene["B"]);
         scene.list.Add(scene["B"]);
       };
     },
     {"A", "C"},
     {"A", "B", "C"}},
    {"one of a listener's two entries removed: it is called once",
     {"A", "B", "B"},
     [](Scene& scene, bool) { scene["A"]->during = [&scene] { scene.list.Remove(scene["B"]); }; },
     {"A", "B"},
     {"A", "B"}},
    {"all removed by the first, then all released",
     {"A", "B", "C"},
     [](Scene& scene, bool) {
       scene["A"]->during = [&scene] {
         scene.list.Clear();
         scene.held.clear();
       };
     },
     {"A"},
     {}},
    // The inner delivery ends inside the outer one: the outer walk must keep its places.
    {"a delivery inside a delivery, removing a later listener",
     {"A", "B", "C"},
     [](Scene& scene, bool lastFirst) {
       scene["A"]->during = [&scene, lastFirst] {
         scene.list.Remove(scene["C"]);
         scene.Release("C");
         scene.Deliver(lastFirst);
       };
     },
     {"A", "A", "B", "B"},
     {"A", "B"}},
};

TEST(ListenerList, AListenerRemovedDuringADeliveryIsNotCalledInItAndOneAddedWaitsForTheNext) {
  for (const Case& c : kCases) {
    for (bool lastFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (lastFirst ? ", the last added first" : ", the first added first"));
      Scene scene;
      std::vector<std::string> addOrder = c.deliveryOrder;
      if (lastFirst) std::reverse(addOrder.begin(), addOrder.end());
      for (const std::string& name : addOrder) {
        if (scene.held.count(name) == 0) scene.Make(name);
        scene.list.Add(scene[name]);
      }
      c.arrange(scene, lastFirst);
      scene.Deliver(lastFirst);
      EXPECT_THAT(scene.log, ElementsAreArray(c.first));
      EXPECT_EQ(scene.list.Count(), c.second.size()) << "the listeners left";
      scene.log.clear();
      scene.Deliver(lastFirst);
      EXPECT_THAT(scene.log, UnorderedElementsAreArray(c.second));
    }
  }
}

// The owners answer the number of listeners, also while they deliver; a copy is of the listeners.
TEST(ListenerList, CountsAndCopiesHoldTheListenersStillListed) {
  Scene scene;
  for (const char* name : {"A", "B", "C"}) scene.list.Add(scene.Make(name));
  scene.list.Add(nullptr);
  EXPECT_EQ(scene.list.Count(), 3u) << "null is not listed";
  std::size_t countInside = 0;
  CListenerList<CParticipant> copyInside;
  scene["A"]->during = [&] {
    scene.list.Remove(scene["B"]);
    countInside = scene.list.Count();
    copyInside = scene.list;
  };
  scene.Deliver(false);
  EXPECT_EQ(countInside, 2u);
  EXPECT_THAT(copyInside.Listeners(), ElementsAreArray({scene["A"], scene["C"]}));
  EXPECT_FALSE(scene.list.Remove(scene["B"])) << "already gone";
  EXPECT_FALSE(scene.list.Remove(nullptr));
}

}  // namespace
