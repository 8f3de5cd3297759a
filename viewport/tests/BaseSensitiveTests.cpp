// The pickable-object base: who handles its events, ray and rectangle picks, notifications between
// objects, the editing modes, its place in a node, and the hit records and typed parameters.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "Mirevo/BaseSensitive.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportEvent3D.h"

namespace {

using namespace Varnoth;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::CBaseSensitive;
using Mirevo::CHitTestInfo;
using Mirevo::CNotificationParameter;
using Mirevo::CNotificationParameters;
using Mirevo::HitList;
using Mirevo::I3DEventHandler;
using Mirevo::IIntersectable;
using Mirevo::INodeContent;
using Mirevo::INotifyGenerator;
using Mirevo::ISensitive;
using ::testing::ElementsAre;

// The new object starts with a count of one that belongs to its creation, and the AutoPtr adds a
// second. Once the first is released the returned pointer is the only owner, so a test can read 1
// as "held by me alone".
template <class T, class... Args>
AutoPtr<T> Made(Args&&... args) {
  AutoPtr<T> object(new T(std::forward<Args>(args)...));
  // This has to come after the AutoPtr has taken its reference; released earlier, the count would
  // reach zero and the object would be destroyed before it was returned.
  object->Release();  // the creation's own reference
  return object;
}

// Reads the count by adding a reference and returning what Release reports once it is taken off
// again. The caller must hold a reference itself, otherwise that Release would be the last one and
// destroy the object.
template <class T>
Long RefCount(T* object) {
  object->AddReference();
  return object->Release();
}

// Runs the call and gives the description of the CException it throws, or a fixed marker if it
// throws nothing. An exception of another type is not caught here and goes on to the test.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Core::CException& e) {
    return e.GetDescription();
  }
  return "<no error>";
}

// A pickable object as a derived class makes one: a name, an id, a box or an intersector, and the
// notifications it receives noted in a shared log.
class CTestSensitive : public CBaseSensitive {
public:
  // The log is a raw pointer that is not owned, so it must outlive the object. With a null log
  // nothing is written down, but lastParams is still updated.
  explicit CTestSensitive(std::string label = "", std::vector<std::string>* log = nullptr)
      : label(std::move(label)), log(log) {}
  const char* GetName() override { return "TestSensitive"; }
  ULong GetImplID() override { return 4242; }

  // Writes entries as label, colon, name: the object labelled "A" that receives "N" adds "A:N".
  // The order of entries in a shared log is therefore the order in which the receivers were told.
  void GetNotification(const char* name, CNotificationParameters* params) override {
    if (log != nullptr) log->push_back(label + ":" + name);
    // Only the address is kept, so it serves to check that the same parameter list arrived; it
    // must not be read through once the sender's list is gone.
    lastParams = params;
  }

  // The corners are stored as given and not sorted, so the caller has to pass the smaller one
  // first.
  void SetBox(const CPoint3f& min, const CPoint3f& max) { m_boundingBox = {min, max}; }
  void SetIntersector(IIntersectable* intersector) { m_intersector = intersector; }

  std::string label;
  std::vector<std::string>* log;
  CNotificationParameters* lastParams = nullptr;
};

// A pickable object that is drawn too, so it can stand in for a node's content.
class CDrawnSensitive : public CObject<CTestSensitive, Render::IRenderSystemClient> {
public:
  // The drawing methods from here on return null, zero or nothing; what counts for these tests is
  // that the class has the IRenderSystemClient interface and can therefore be put into a node.
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, Render::IRenderSystemClient*&, CTransformf&) override {}
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}

  Render::IRenderSystemClient* AsContent() { return this; }
};

// A drawn thing that knows nothing of nodes.
class CPlainContent : public CObject<CBaseObject, Render::IRenderSystemClient> {
public:
  const char* GetName() override { return "PlainContent"; }
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, Render::IRenderSystemClient*&, CTransformf&) override {}
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}
};

// A node that holds one content and tells it that it is its owner, as scene-graph nodes do.
class CContentNode : public CObject<CBaseObject, Mirevo::ISceneGraphNode> {
public:
  const char* GetName() override { return "ContentNode"; }
  // Null empties the node. A content that answers null for INodeContent is stored all the same but
  // never learns its node. The content that is replaced is not told either; it only loses the
  // node's reference, which may be its last.
  void SetContent(Render::IRenderSystemClient* newContent) override {
    // Storing comes first, so the node already holds its reference when the content is told who
    // its owner is.
    content = newContent;
    if (newContent == nullptr) return;
    if (auto* nodeContent = static_cast<INodeContent*>(newContent->GetInterface(INodeContent::iid)))
      nodeContent->SetOwnerNode(this);
  }
  Render::IRenderSystemClient* GetContent() override { return content; }
  void SetParent(ISceneGraphNode*) override {}
  ISceneGraphNode* GetParent() override { return nullptr; }
  void AddChild(ISceneGraphNode*) override {}
  ISceneGraphNode* GetChild(ULong) override { return nullptr; }
  void SetChild(ULong, ISceneGraphNode*) override {}
  ULong GetNumChildren() override { return 0; }
  bool RemoveChild(ISceneGraphNode*) override { return false; }
  void RemoveAllChildren() override {}
  void SetTransform(const CTransformf&) override {}
  const CTransformf& GetTransform() override { return transform; }
  // The node has no parent, so its own transform serves as the world transform too.
  const CTransformf* GetWorldTransform() override { return &transform; }
  void GetBoundingBox(Math::CAABBox&) override {}
  void SetViewport(Mirevo::IViewport*) override {}
  Mirevo::IViewport* GetViewport() override { return nullptr; }

  AutoPtr<Render::IRenderSystemClient> content;
  CTransformf transform = CTransformf::Identity();
};

// A handler other than the object itself.
class CTestHandler : public CObject<CBaseObject, I3DEventHandler> {
public:
  const char* GetName() override { return "TestHandler"; }
  void AcquireFocus(Long) override {}
  void NotifyEvent(Mirevo::ViewportEvent3D*) override {}
  void LoseFocus() override {}
};

// The object has several interface bases, each at its own address. Converting here gives the one
// pointer that a hit record or GetHandler should hold for this object.
ISensitive* AsSensitive(CBaseSensitive& object) { return &object; }
I3DEventHandler* AsHandler(CBaseSensitive& object) { return &object; }

// Both values are exact in binary floating point, so a pixel that is merely passed on can be
// compared for plain equality.
const CPoint2f kPixel{0.25f, -0.5f};

// ---------------------------------------------------------------------------------------------------
// A new object

TEST(BaseSensitive, AFreshObjectPicksNothingHandlesItsOwnEventsAndStartsInModesOneSevenTwo) {
  auto object = Made<CTestSensitive>();
  // The list starts with one default record, so the size check further down catches a failed pick
  // that adds a record as well as one that clears the list.
  HitList hits(1);
  EXPECT_FALSE(object->IntersectRay(hits, {0, 0, -10}, {0, 0, 1}, kPixel, nullptr));
  EXPECT_FALSE(object->IntersectRectangle(hits, {-1, -1}, {1, 1}, nullptr));
  EXPECT_EQ(hits.size(), 1u);

  EXPECT_EQ(object->GetHandler().Get(), AsHandler(*object));
  EXPECT_EQ(object->GetEditionMode(), 1);
  EXPECT_EQ(object->GetDirectionMode(), 7);
  CTransformf transform{};
  // The call answers twice: it returns the mode and writes the frame that goes with it into its
  // argument.
  EXPECT_EQ(object->GetCoordRefMode(transform), 2);
  EXPECT_EQ(transform, CTransformf::Identity());
  EXPECT_EQ(object->GetOwnerNode(), nullptr);
}

TEST(BaseSensitive, EachOfItsIdsGivesItsInterfaceOthersGoToTheNotifierOrGiveNull) {
  auto object = Made<CTestSensitive>();
  // The rows go through the base class, so the expected pointers are the interfaces CBaseSensitive
  // itself provides and nothing the test class might add.
  CBaseSensitive& base = *object;
  struct Row {
    Long id;
    ICommon* expected;
  };
  // Each cast picks the interface first, and the conversion to ICommon starts from there, so a row
  // expects exactly the pointer reached through that interface. The last two rows expect null: the
  // object is not drawn, and no interface goes by the final id.
  const Row rows[] = {
      {289460, static_cast<ISensitive*>(&base)},
      {498749, static_cast<IIntersectable*>(&base)},
      {999329, static_cast<I3DEventHandler*>(&base)},
      {321869, static_cast<INotifyGenerator*>(&base)},
      {99732, static_cast<Mirevo::IEditionMode*>(&base)},
      {3, static_cast<ICommand*>(&base)},
      {182801, static_cast<INodeContent*>(&base)},
      {914063, static_cast<Core::INotifier*>(&base)},
      {Render::IRenderSystemClient::iid, nullptr},
      {123456789, nullptr},
  };
  for (const Row& row : rows) EXPECT_EQ(object->GetInterface(row.id), row.expected) << "id " << row.id;
  // The qualified calls go past the overrides in CTestSensitive, which would answer
  // "TestSensitive" and 4242, and reach the defaults of the base.
  EXPECT_STREQ(object->CBaseSensitive::GetName(), "CBaseSensitive");
  EXPECT_EQ(object->CBaseSensitive::GetImplID(), 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------------------------------
// Handlers and locks

TEST(BaseSensitive, TheHandlerOfferedFollowsTheLockAndWhatWasSet) {
  enum Expected { eOwn, eSet, eNone };
  struct Row {
    const char* name;
    bool setHandler;
    bool lock;
    bool unlockAfter;
    Expected expected;
  };
  // The lock outranks both the object itself and a handler that was set, and GetHandler then gives
  // null. The last row shows that locking only hides the set handler: after unlocking, the same
  // one is offered again.
  const Row rows[] = {
      {"none set", false, false, false, eOwn},
      {"one set", true, false, false, eSet},
      {"set, locked", true, true, false, eNone},
      {"none set, locked", false, true, false, eNone},
      {"set, locked then unlocked", true, true, true, eSet},
  };
  for (const Row& row : rows) {
    auto object = Made<CTestSensitive>();
    auto handler = Made<CTestHandler>();
    if (row.setHandler) object->SetHandler(handler.Get());
    if (row.lock) object->LockSensitive();
    if (row.unlockAfter) object->UnLockSensitive();
    I3DEventHandler* expected = row.expected == eOwn   ? AsHandler(*object)
                                : row.expected == eSet ? static_cast<I3DEventHandler*>(handler.Get())
                                                       : nullptr;
    EXPECT_EQ(object->GetHandler().Get(), expected) << row.name;
  }
}

// The counts include the test's own reference: 2 is the test plus the object, and 1 means the
// object let the first handler go when the second replaced it.
TEST(BaseSensitive, AHandlerIsHeldWithOneReferenceUntilReplaced) {
  auto object = Made<CTestSensitive>();
  auto first = Made<CTestHandler>();
  auto second = Made<CTestHandler>();
  object->SetHandler(first.Get());
  EXPECT_EQ(RefCount(first.Get()), 2);
  object->SetHandler(second.Get());
  EXPECT_EQ(RefCount(first.Get()), 1);
  EXPECT_EQ(RefCount(second.Get()), 2);
}

// The lock takes away the handler, not the hit: a locked object still returns true and adds itself
// to the list, so a caller has to be ready for a hit object whose GetHandler gives null.
TEST(BaseSensitive, ALockedObjectStillAnswersPicks) {
  auto object = Made<CTestSensitive>();
  object->SetBox({-1, -1, -1}, {1, 1, 1});
  object->LockSensitive();
  HitList hits;
  EXPECT_TRUE(object->IntersectRay(hits, {0, 0, -10}, {0, 0, 1}, kPixel, nullptr));
  EXPECT_EQ(hits.size(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Picks

TEST(BaseSensitive, TheBoxAnswersARayWithOneHitOfItselfAppendedAfterWhatWasThere) {
  struct Row {
    const char* name;
    CPoint3f origin, direction;
    bool hit;
  };
  // The box spans -1 to 1 on each axis. The slanted ray has a direction that is not of unit
  // length; it enters at (-1,-1,-1) after 4 steps and leaves at (1,1,1) after 6. The ray beside
  // the box stays at x = 3. In the last row the box lies behind the origin, which is no hit.
  const Row rows[] = {
      {"through the middle", {0, 0, -10}, {0, 0, 1}, true},
      {"from inside", {0.5f, 0, 0}, {1, 0, 0}, true},
      {"slanted through a corner", {-5, -5, -5}, {1, 1, 1}, true},
      {"beside the box", {3, 0, -10}, {0, 0, 1}, false},
      {"away from the box", {0, 0, -10}, {0, 0, -1}, false},
  };
  for (const Row& row : rows) {
    auto object = Made<CTestSensitive>();
    object->SetBox({-1, -1, -1}, {1, 1, 1});
    auto earlier = Made<CTestSensitive>();
    // A record from another object is there beforehand, to show that a pick appends and leaves
    // earlier hits in place whether it succeeds or not.
    HitList hits{CHitTestInfo(3.0f, earlier.Get())};
    EXPECT_EQ(object->IntersectRay(hits, row.origin, row.direction, kPixel, nullptr), row.hit) << row.name;
    ASSERT_EQ(hits.size(), row.hit ? 2u : 1u) << row.name;
    EXPECT_EQ(hits[0].object.Get(), static_cast<ISensitive*>(earlier.Get())) << row.name;
    // After a miss the list holds only the earlier record, so there is no hits[1] to look at.
    if (!row.hit) continue;
    // A box hit carries distance 0 and not the way to the box: in the first row the near face is 9
    // units from the origin and the record still says 0. Such hits cannot be ranked by depth.
    EXPECT_EQ(hits[1].distance, 0.0f) << row.name;
    EXPECT_EQ(hits[1].object.Get(), AsSensitive(*object)) << row.name;
    EXPECT_EQ(hits[1].node, nullptr) << row.name;
    EXPECT_TRUE(hits[1].parameters.empty()) << row.name;
  }
}

// An intersector that reports a fixed list and notes what it was asked.
class CListIntersector : public CObject<CBaseObject, IIntersectable> {
public:
  const char* GetName() override { return "ListIntersector"; }
  bool IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                    Mirevo::ViewportEvent3D* event) override {
    askedRay = {origin, direction};
    askedPixel = pixel;
    askedEvent = event;
    // This must be noted before the answers go in, or the list would look filled whenever there
    // are answers to give.
    askedListWasEmpty = hits.empty();
    hits.insert(hits.end(), answers.begin(), answers.end());
    return !answers.empty();
  }
  bool IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          Mirevo::ViewportEvent3D* event) override {
    askedRectangle = {corner1, corner2};
    askedEvent = event;
    askedListWasEmpty = hits.empty();
    hits.insert(hits.end(), answers.begin(), answers.end());
    return !answers.empty();
  }

  HitList answers;
  std::pair<CPoint3f, CPoint3f> askedRay;
  std::pair<CPoint2f, CPoint2f> askedRectangle;
  CPoint2f askedPixel;
  Mirevo::ViewportEvent3D* askedEvent = nullptr;
  bool askedListWasEmpty = false;
};

TEST(BaseSensitive, AnIntersectorAnswersRayAndRectangleInTheObjectsPlaceAndTheBoxIsNotAsked) {
  // The run with no answers shows that the intersector's "no" is final; the run with two shows how
  // its hits are passed on.
  for (int answers : {0, 2}) {
    auto object = Made<CTestSensitive>();
    // The ray used below goes straight through this box. If the box were asked when the
    // intersector finds nothing, the run with no answers would return true.
    object->SetBox({-1, -1, -1}, {1, 1, 1});
    auto intersector = Made<CListIntersector>();
    auto a = Made<CTestSensitive>();
    auto b = Made<CTestSensitive>();
    // The distances run 1.5 then 0.5, out of order on purpose for the check below: the hits are
    // expected as a then b, so they are passed on unsorted.
    if (answers == 2) intersector->answers = {CHitTestInfo(1.5f, a.Get()), CHitTestInfo(0.5f, b.Get())};
    object->SetIntersector(intersector.Get());
    Mirevo::ViewportEvent3D event;
    auto earlier = Made<CTestSensitive>();

    HitList rayHits{CHitTestInfo(9.0f, earlier.Get())};
    EXPECT_EQ(object->IntersectRay(rayHits, {0, 0, -10}, {0, 0, 1}, kPixel, &event), answers > 0);
    EXPECT_EQ(intersector->askedRay, (std::pair<CPoint3f, CPoint3f>{{0, 0, -10}, {0, 0, 1}}));
    EXPECT_EQ(intersector->askedPixel, kPixel);
    EXPECT_EQ(intersector->askedEvent, &event);
    // The caller's list already held one record, yet the intersector saw an empty one. The object
    // thus hands it a list of its own and then adds the results to the caller's, so an intersector
    // cannot disturb earlier hits.
    EXPECT_TRUE(intersector->askedListWasEmpty);

    HitList rectangleHits{CHitTestInfo(9.0f, earlier.Get())};
    EXPECT_EQ(object->IntersectRectangle(rectangleHits, {-0.5f, -0.5f}, {0.5f, 0.25f}, &event), answers > 0);
    EXPECT_EQ(intersector->askedRectangle, (std::pair<CPoint2f, CPoint2f>{{-0.5f, -0.5f}, {0.5f, 0.25f}}));
    EXPECT_TRUE(intersector->askedListWasEmpty);

    for (const HitList* hits : {&rayHits, &rectangleHits}) {
      std::vector<ISensitive*> objects;
      for (const CHitTestInfo& hit : *hits) objects.push_back(hit.object.Get());
      if (answers == 0) {
        EXPECT_THAT(objects, ElementsAre(earlier.Get()));
      } else {
        EXPECT_THAT(objects, ElementsAre(earlier.Get(), a.Get(), b.Get()));
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Notifications

TEST(BaseSensitive, ANotificationReachesTheConnectedObjectsLastConnectedFirstWithTheSameParameters) {
  // The log is declared before the objects, so it is destroyed after them; they keep raw pointers
  // to it.
  std::vector<std::string> log;
  auto sender = Made<CTestSensitive>("S", &log);
  auto a = Made<CTestSensitive>("A", &log);
  auto b = Made<CTestSensitive>("B", &log);
  auto c = Made<CTestSensitive>("C", &log);
  for (CTestSensitive* receiver : {a.Get(), b.Get(), c.Get()}) sender->ConnectObject(receiver);
  CNotificationParameters params;
  sender->SendNotification("_LINE_SELECT_", &params);
  EXPECT_THAT(log, ElementsAre("C:_LINE_SELECT_", "B:_LINE_SELECT_", "A:_LINE_SELECT_"));
  // The addresses are compared, so all three receivers must have been given the sender's own list
  // and not a copy of it.
  for (CTestSensitive* receiver : {a.Get(), b.Get(), c.Get()}) EXPECT_EQ(receiver->lastParams, &params);
}

TEST(BaseSensitive, ConnectingTwiceAndDisconnectingOnceLeavesOneConnection) {
  struct Row {
    const char* name;
    std::vector<std::string> connect;
    std::vector<std::string> disconnect;
    std::vector<std::string> notified;
  };
  // Disconnecting removes one entry, the earliest for that object. In the second row A, B, A
  // becomes B, A, which is told last first as A, B; had the later entry gone, A, B would be told
  // as B, A. Disconnecting an object that is not connected changes nothing.
  const Row rows[] = {
      {"A twice, A once", {"A", "A"}, {"A"}, {"A:N"}},
      {"first of A removed", {"A", "B", "A"}, {"A"}, {"A:N", "B:N"}},
      {"one not connected", {"A"}, {"B"}, {"A:N"}},
      {"all gone", {"A", "B"}, {"B", "A"}, {}},
  };
  for (const Row& row : rows) {
    std::vector<std::string> log;
    auto sender = Made<CTestSensitive>("S", &log);
    auto a = Made<CTestSensitive>("A", &log);
    auto b = Made<CTestSensitive>("B", &log);
    auto byName = [&](const std::string& name) -> INotifyGenerator* { return name == "A" ? a.Get() : b.Get(); };
    for (const std::string& name : row.connect) sender->ConnectObject(byName(name));
    for (const std::string& name : row.disconnect) sender->DisconnectObject(byName(name));
    // A notification may go out without parameters; the receivers are then handed null.
    sender->SendNotification("N", nullptr);
    EXPECT_EQ(log, row.notified) << row.name;
  }
}

// A receiver that, while it reacts the first time, disconnects objects from the sender and connects
// others.
class CRewiringReceiver : public CTestSensitive {
public:
  CRewiringReceiver(std::vector<std::string>* log, CBaseSensitive* sender) : CTestSensitive("B", log), sender(sender) {}
  // This runs inside the sender's SendNotification, so the sender's connections change while it is
  // still working through them. The base class logs first, so the entry for B stands before any
  // rewiring begins.
  void GetNotification(const char* name, CNotificationParameters* params) override {
    CTestSensitive::GetNotification(name, params);
    // Leaving comes before arriving, so an object named in both lists loses its old place and is
    // connected again as the last one.
    for (INotifyGenerator* gone : leaving) sender->DisconnectObject(gone);
    for (INotifyGenerator* newcomer : arriving) sender->ConnectObject(newcomer);
    // The lists are emptied so that the rewiring happens once; a second notification finds the
    // connections as the first one left them.
    leaving.clear();
    arriving.clear();
  }
  CBaseSensitive* sender;
  std::vector<INotifyGenerator*> leaving;
  std::vector<INotifyGenerator*> arriving;
};

TEST(BaseSensitive, AReceiverRewiringTheSenderWhileItReactsIsHeardByLaterNotificationsOnly) {
  constexpr int kNewcomers = 40;  // enough to move the list elsewhere in memory
  struct Row {
    const char* name;
    bool aLeaves, bLeaves, newcomersArrive, aReturns;
    std::vector<std::string> first, second;
  };
  // With B gone, the connections are A, C and then the 40 newcomers. Told last first, that gives
  // forty D entries, then C, then A.
  std::vector<std::string> afterNewcomers(kNewcomers, "D:second");
  afterNewcomers.insert(afterNewcomers.end(), {"C:second", "A:second"});
  // A disconnection counts at once for a receiver not yet told, so A misses "first" when B removes
  // it. A connection counts from the next notification on: neither the newcomers nor a reconnected
  // A hear "first". In the last row the connections end up as B, C, A and are told as A, C, B.
  const Row rows[] = {
      {"B disconnects A, not yet told", true, false, false, false, {"C:first", "B:first"}, {"C:second", "B:second"}},
      {"B leaves and others arrive", false, true, true, false, {"C:first", "B:first", "A:first"}, afterNewcomers},
      {"B disconnects A and connects it again: A is the last connected", true, false, false, true,
       {"C:first", "B:first"}, {"A:second", "C:second", "B:second"}},
  };
  for (const Row& row : rows) {
    std::vector<std::string> log;
    auto sender = Made<CTestSensitive>("S", &log);
    auto a = Made<CTestSensitive>("A", &log);
    auto b = Made<CRewiringReceiver>(&log, sender.Get());
    auto c = Made<CTestSensitive>("C", &log);
    // The receiver's arriving list holds raw pointers, so this vector is what keeps the newcomers
    // alive through both notifications.
    std::vector<AutoPtr<CTestSensitive>> newcomers;
    for (int i = 0; row.newcomersArrive && i < kNewcomers; ++i) {
      newcomers.push_back(Made<CTestSensitive>("D", &log));
      b->arriving.push_back(newcomers.back().Get());
    }
    if (row.aLeaves) b->leaving.push_back(a.Get());
    if (row.bLeaves) b->leaving.push_back(b.Get());
    if (row.aReturns) b->arriving.push_back(a.Get());
    // The casts give the braced list a single element type; b is of a different class from a and
    // c, and the loop could not deduce the type otherwise.
    for (INotifyGenerator* receiver : {static_cast<INotifyGenerator*>(a.Get()), static_cast<INotifyGenerator*>(b.Get()),
                                       static_cast<INotifyGenerator*>(c.Get())}) {
      sender->ConnectObject(receiver);
    }
    sender->SendNotification("first", nullptr);
    EXPECT_EQ(log, row.first) << row.name;
    log.clear();
    sender->SendNotification("second", nullptr);
    EXPECT_EQ(log, row.second) << row.name;
  }
}

// ---------------------------------------------------------------------------------------------------
// Modes and copies

TEST(BaseSensitive, ModesAndTheCoordinateFrameAreKeptAsSet) {
  auto object = Made<CTestSensitive>();
  CTransformf frame = CTransformf::Identity();
  // The basis becomes a quarter turn about the z axis. It is neither the identity nor symmetric,
  // so a frame that was ignored or stored transposed would not compare equal.
  frame.basis.m[0][1] = 1;
  frame.basis.m[1][0] = -1;
  frame.basis.m[0][0] = frame.basis.m[1][1] = 0;
  frame.translation = {4, 5, 6};
  // The three modes set here, 2, 4 and 0, all differ from the 1, 7 and 2 of a new object, so a
  // setter without effect would show.
  object->SetEditionMode(Mirevo::EditionModeType{2});
  object->SetDirectionMode(Mirevo::EditionModeDirection{4});
  object->SetCoordRefMode(Mirevo::EditionModeCoordRef{0}, frame);
  CTransformf out = CTransformf::Identity();
  EXPECT_EQ(object->GetCoordRefMode(out), 0);
  EXPECT_EQ(out, frame);
  EXPECT_EQ(object->GetEditionMode(), 2);
  EXPECT_EQ(object->GetDirectionMode(), 4);
}

TEST(BaseSensitive, ACopyKeepsModesHandlerLockConnectionsBoxAndOwner) {
  std::vector<std::string> log;
  auto source = Made<CTestSensitive>("S", &log);
  auto handler = Made<CTestHandler>();
  auto receiver = Made<CTestSensitive>("R", &log);
  auto node = Made<CContentNode>();
  source->SetHandler(handler.Get());
  source->SetEditionMode(Mirevo::EditionModeType{0});
  source->SetBox({-1, -1, -1}, {1, 1, 1});
  source->ConnectObject(receiver.Get());
  source->SetOwnerNode(node.Get());

  // This goes through the copy constructor, and nothing is set on the copy afterwards, so whatever
  // the checks find in it came from the source.
  auto copy = Made<CTestSensitive>(*source);
  // The three references are the test's, the source's and the copy's: copying takes a reference of
  // its own on the handler.
  EXPECT_EQ(RefCount(handler.Get()), 3);
  EXPECT_EQ(copy->GetHandler().Get(), static_cast<I3DEventHandler*>(handler.Get()));
  EXPECT_EQ(copy->GetEditionMode(), 0);
  EXPECT_EQ(copy->GetOwnerNode(), node.Get());
  HitList hits;
  EXPECT_TRUE(copy->IntersectRay(hits, {0, 0, -10}, {0, 0, 1}, kPixel, nullptr));
  // The receiver was connected to the source only; that it hears the copy shows that the
  // connections were copied as well.
  copy->SendNotification("N", nullptr);
  EXPECT_THAT(log, ElementsAre("R:N"));
}

// ---------------------------------------------------------------------------------------------------
// Standing in for a node's content

TEST(BaseSensitive, ChangeNodeContentStandsInForANodesContentAndRestoreContentPutsItBack) {
  auto node = Made<CContentNode>();
  auto original = Made<CDrawnSensitive>();
  // The node tells the original here that it is its owner. The swap depends on this, because
  // ChangeNodeContent is given only the content and has to find the node through it.
  node->SetContent(original->AsContent());
  auto standIn = Made<CDrawnSensitive>();

  standIn->ChangeNodeContent(original->AsContent());
  EXPECT_EQ(node->content.Get(), standIn->AsContent());
  EXPECT_EQ(standIn->GetOwnerNode(), node.Get());
  EXPECT_EQ(RefCount(original.Get()), 2);  // ours and the stand-in's

  standIn->RestoreContent();
  EXPECT_EQ(node->content.Get(), original->AsContent());
  EXPECT_EQ(original->GetOwnerNode(), node.Get());
}

TEST(BaseSensitive, AnObjectThatIsNotDrawnEmptiesTheNodeItStandsIn) {
  auto node = Made<CContentNode>();
  auto original = Made<CDrawnSensitive>();
  node->SetContent(original->AsContent());
  auto standIn = Made<CTestSensitive>();
  standIn->ChangeNodeContent(original->AsContent());
  EXPECT_EQ(node->content.Get(), nullptr);
}

TEST(BaseSensitive, RestoringKeepsTheObjectAliveWhenTheNodeHeldItsLastReference) {
  auto node = Made<CContentNode>();
  auto original = Made<CDrawnSensitive>();
  node->SetContent(original->AsContent());
  // Made is not used here because the test has to give up its reference while the node still holds
  // one.
  CDrawnSensitive* standIn = new CDrawnSensitive;
  standIn->ChangeNodeContent(original->AsContent());
  standIn->Release();  // the node's reference is the last one now
  standIn->RestoreContent();
  EXPECT_EQ(node->content.Get(), original->AsContent());
}

TEST(BaseSensitive, SwapsWithoutANodeToSwapInChangeNothing) {
  auto node = Made<CContentNode>();
  auto shown = Made<CPlainContent>();
  node->SetContent(shown.Get());
  auto plain = Made<CPlainContent>();
  auto homeless = Made<CDrawnSensitive>();
  struct Row {
    const char* name;
    Render::IRenderSystemClient* content;
  };
  // Each row breaks the way from content to node at a different point: there is no content, the
  // content lacks INodeContent, or it has the interface but was never put into a node.
  const Row rows[] = {
      {"no content", nullptr},
      {"a content that knows no node", plain.Get()},
      {"a content in no node", homeless->AsContent()},
  };
  for (const Row& row : rows) {
    auto standIn = Made<CDrawnSensitive>();
    standIn->ChangeNodeContent(row.content);
    standIn->RestoreContent();  // no owner node either
    EXPECT_EQ(node->content.Get(), shown.Get()) << row.name;
    EXPECT_EQ(standIn->GetOwnerNode(), nullptr) << row.name;
  }
  EXPECT_EQ(RefCount(plain.Get()), 1);
  EXPECT_EQ(RefCount(homeless.Get()), 1);
}

// ---------------------------------------------------------------------------------------------------
// Typed parameters and hit records

TEST(NotificationParameter, EachOfTheSevenTypesIsReadBackAsStoredFromTheParameterAndFromItsCopy) {
  int somewhere = 0;
  struct Row {
    CNotificationParameter parameter;
    // A reference is enough here, since type_info objects last as long as the program.
    const std::type_info& type;
    std::function<bool(const CNotificationParameter&)> holdsValue;
  };
  const std::vector<Row> rows = [&] {
    std::vector<Row> r;
    // Text is passed in as a std::string but is reported as char*, so code that branches on
    // GetType has to compare with that type.
    r.push_back({{"s", std::string("garment")}, typeid(char*), [](auto& p) { return std::string(p.GetString()) == "garment"; }});
    r.push_back({{"l", Long{-7}}, typeid(Long), [](auto& p) { return p.GetLong() == -7; }});
    // The value does not fit a signed 32-bit integer, so it shows that unsigned values come back
    // without a change of sign.
    r.push_back({{"u", ULong{0xFFFFFFFEu}}, typeid(ULong), [](auto& p) { return p.GetULong() == 0xFFFFFFFEu; }});
    r.push_back({{"f", 2.5f}, typeid(float), [](auto& p) { return p.GetFloat() == 2.5f; }});
    // 0.1 has no exact binary form, and its float and double versions differ. A double stored as a
    // float on the way would fail this comparison.
    r.push_back({{"d", 0.1}, typeid(double), [](auto& p) { return p.GetDouble() == 0.1; }});
    r.push_back({{"p", static_cast<void*>(&somewhere)}, typeid(void*),
                 [&](auto& p) { return p.GetPointer() == &somewhere; }});
    r.push_back({{"b", true}, typeid(bool), [](auto& p) { return p.GetBool(); }});
    return r;
  }();
  for (const Row& row : rows) {
    const std::string name = row.parameter.GetName();
    CNotificationParameter copy(row.parameter);
    // The target starts with another name, type and value, so the assignment has to replace all
    // three.
    CNotificationParameter assigned("x", Long{0});
    assigned = row.parameter;
    for (const CNotificationParameter* p : {&row.parameter, static_cast<const CNotificationParameter*>(&copy),
                                            static_cast<const CNotificationParameter*>(&assigned)}) {
      EXPECT_EQ(p->GetName(), name);
      EXPECT_TRUE(p->GetType() == row.type) << name;
      EXPECT_TRUE(row.holdsValue(*p)) << name;
    }
  }
}

// Numeric readers convert: true is read as the Long 1, and the Long 12 as the ULong 12. GetString
// does not convert; for a value that is not a string it gives an empty string and not null.
TEST(NotificationParameter, AReaderTakesTheTypeItAsksForAndAStringOnlyComesFromAString) {
  const CNotificationParameter flag("b", true);
  EXPECT_EQ(flag.GetLong(), 1);
  EXPECT_STREQ(flag.GetString(), "");
  const CNotificationParameter face("_HIT_FACE_", Long{12});
  EXPECT_EQ(face.GetULong(), 12u);
}

TEST(NotificationParameter, ACopiedStringOwnsItsOwnString) {
  auto source = std::make_unique<CNotificationParameter>("name", "Front");
  CNotificationParameter copy(*source);
  // The two pointers differ, so each parameter has characters of its own, and the text of the copy
  // can still be read after the source is destroyed.
  EXPECT_NE(copy.GetString(), source->GetString());
  source.reset();
  EXPECT_STREQ(copy.GetString(), "Front");

  CNotificationParameter target("name", "Back");
  {
    CNotificationParameter other("name", "Sleeve");
    // The target already owns "Back" and must swap it for its own copy of "Sleeve", because other
    // is destroyed at the end of this block, before the text is read.
    target = other;
  }
  EXPECT_STREQ(target.GetString(), "Sleeve");
}

TEST(NotificationParameter, CopyingAValueOfAnotherTypeIsFatalAndNamesTypeAndParameter) {
  struct Odd {
    short a, b;
  };
  CNotificationParameters list;
  // Storing such a value is allowed; copying it is what fails. A list that grows therefore has to
  // move its parameters to new memory, as a copy there would raise the error.
  list.emplace_back("Count", short{3});  // a list may hold it and grow
  list.emplace_back("Pair", Odd{1, 2});
  list.AddParam("after", 5);
  EXPECT_EQ(ErrorOf([&] { CNotificationParameter copy(list[0]); }), "Type short not supported as a param Count");
  EXPECT_THAT(ErrorOf([&] { CNotificationParameters copy(list); }), ::testing::StartsWith("Type "));
  // Only the end is compared, because the name of a type local to a function may carry a prefix
  // that depends on the compiler.
  EXPECT_THAT(ErrorOf([&] { CNotificationParameter copy(list[1]); }), ::testing::EndsWith("Odd not supported as a param Pair"));

  CNotificationParameter target("kept", Long{8});
  // The failed assignment must leave the target whole: it still has its old name and the value 8,
  // so the type has to be rejected before anything in the target is changed.
  EXPECT_NE(ErrorOf([&] { target = list[0]; }), "<no error>");
  EXPECT_EQ(target.GetName(), "kept");
  EXPECT_EQ(target.GetLong(), 8);
}

// Adding a name that is already there makes a second entry and does not overwrite the first. Find
// then gives the earlier one, so "_DRAG_" yields 1 and not 2, and it gives null for a name that is
// not in the list.
TEST(NotificationParameters, ParametersKeepTheirOrderAndRepeatedNamesAndTheFirstIsFound) {
  CNotificationParameters params;
  params.AddParam("_DRAG_", 1);
  params.AddParam("_HIT_FACE_", 7);
  params.AddParam("_DRAG_", 2);
  std::vector<std::pair<std::string, Long>> seen;
  for (const CNotificationParameter& p : params) seen.emplace_back(p.GetName(), p.GetLong());
  EXPECT_THAT(seen, ElementsAre(std::pair<std::string, Long>{"_DRAG_", 1}, std::pair<std::string, Long>{"_HIT_FACE_", 7},
                                std::pair<std::string, Long>{"_DRAG_", 2}));
  ASSERT_NE(params.Find("_DRAG_"), nullptr);
  EXPECT_EQ(params.Find("_DRAG_")->GetLong(), 1);
  EXPECT_EQ(params.Find("missing"), nullptr);
}

TEST(HitTestInfo, ACopiedHitKeepsItsParametersAndItsObjectAfterTheSourceIsGone) {
  auto object = Made<CTestSensitive>();
  auto node = Made<CContentNode>();
  auto source = std::make_unique<CHitTestInfo>(2.5f, object.Get());
  source->node = node.Get();
  source->AddParam("_HIT_FACE_", 41);
  source->parameters.emplace_back("label", "collar");
  EXPECT_EQ(RefCount(object.Get()), 2);

  CHitTestInfo copy(*source);
  // The list is made with one default record, so the next line tests assignment onto an existing
  // record and not construction.
  HitList assigned(1);
  assigned[0] = *source;
  // The four references are the test's, the source's, the copy's and that of the assigned record.
  // Each hit record holds one on its object, so a hit list keeps the picked objects alive.
  EXPECT_EQ(RefCount(object.Get()), 4);
  source.reset();

  for (const CHitTestInfo* hit : {&copy, &assigned[0]}) {
    EXPECT_EQ(hit->distance, 2.5f);
    EXPECT_EQ(hit->node, node.Get());
    ASSERT_EQ(hit->parameters.size(), 2u);
    EXPECT_EQ(hit->parameters.Find("_HIT_FACE_")->GetLong(), 41);
    EXPECT_STREQ(hit->parameters.Find("label")->GetString(), "collar");
    // GetObject hands out a reference of its own, which this AutoPtr gives back at the end of each
    // pass; otherwise the final count would be too high.
    AutoPtr<ISensitive> hitObject = hit->GetObject();
    EXPECT_EQ(hitObject.Get(), AsSensitive(*object));
  }
  assigned.clear();
  // The source and the list have let go, which leaves the test's reference and the one in copy.
  EXPECT_EQ(RefCount(object.Get()), 2);
}

}  // namespace
