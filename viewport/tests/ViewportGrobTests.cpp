// The viewport grob: its configuration keys, its Init and refusals, selection, modes, projection,
// framing, drawing, saving, and the library's self-test.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "MathTestSupport.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Mirevo/ISceneGraphNode.h"
#include "RegressionTest.h"
#include "SceneGraphFixtures.h"
#include "SerializationManager.h"
#include "SerializeHelperSTL.h"
#include "VirtualFileSystem.h"
#include "grob/ViewportFixture.h"

using namespace Varnoth;
using namespace ViewportTesting;
using Math::CAABBox;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CPoint4f;
using Math::CTransformf;
using Math::Testing::ExpectNear;
using Mirevo::CHitTestInfo;
using Mirevo::CViewport;
using Mirevo::ISceneGraphNode;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The class id NewNode hands to the kernel, so the nodes come from the registered class rather
// than from a constructor called here.
constexpr ULong kSceneGraphNode = 692383;

// A handler that writes down the focus calls of its object, with the object's name.
class CFocusRecorder : public CObject<CBaseObject, Mirevo::I3DEventHandler> {
public:
  // The log is held by reference and not copied, so it must outlive every focus call made on the
  // recorder. The tests pass the fixture's focus vector, which lets several recorders write into
  // one sequence and makes the order across objects checkable.
  CFocusRecorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  const char* GetName() override { return "FocusRecorder"; }
  // The mode is written as its number: selecting "a" with eFocusPlain gives "acquire a 0", and "b"
  // with eFocusShift gives "acquire b 1".
  void AcquireFocus(Long mode) override { m_log.push_back("acquire " + m_name + " " + std::to_string(mode)); }
  void NotifyEvent(Mirevo::ViewportEvent3D*) override {}
  void LoseFocus() override { m_log.push_back("lose " + m_name); }

private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

// A pickable object whose handler records; locked, it has no handler to give.
class CSelectable : public CObject<CBaseObject, Mirevo::ISensitive> {
public:
  // Made's result lives until the end of the initialiser, so m_handler is set from an object that
  // still exists.
  CSelectable(const std::string& name, std::vector<std::string>& log)
      : m_handler(recording::Made<CFocusRecorder>(name, log).Get()) {}
  const char* GetName() override { return "Selectable"; }
  void SetHandler(AutoPtr<Mirevo::I3DEventHandler> handler) override { m_handler = handler; }
  // Locking hides the handler and does not drop it, so unlocking gives back the same one.
  AutoPtr<Mirevo::I3DEventHandler> GetHandler() override { return m_locked ? nullptr : m_handler; }
  // A flag and not a count: however often the object was locked, one UnLockSensitive opens it
  // again.
  void LockSensitive() override { m_locked = true; }
  void UnLockSensitive() override { m_locked = false; }

private:
  AutoPtr<Mirevo::I3DEventHandler> m_handler;
  bool m_locked = false;
};

// Adds selectable objects, scene nodes and configuration keys to the shared viewport fixture. The
// selectables write to the one focus log, so a test that checks only a later step clears the log
// after its own preparations.
class ViewportGrob : public ViewportFixture {
protected:
  AutoPtr<CSelectable> Selectable(const std::string& name) { return recording::Made<CSelectable>(name, focus); }
  // Builds a fresh info at each call. Selecting one object twice thus passes two separate infos
  // that name the same object, and a selection without duplicates has to compare the objects
  // themselves.
  static CHitTestInfo Hit(Mirevo::ISensitive* object) { return CHitTestInfo(0.0f, object); }
  AutoPtr<ISceneGraphNode> NewNode() { return AutoPtr<ISceneGraphNode>(kernel.CreateObject(kSceneGraphNode)); }
  // A node whose content has the box as its hull.
  AutoPtr<ISceneGraphNode> SceneHolding(const CAABBox& box) {
    // The hull gets its box before the content goes to the node, so the node is never given a
    // content whose box is still unset.
    AutoPtr<SceneGraphTesting::CHullContent> content = SceneGraphTesting::Made<SceneGraphTesting::CHullContent>();
    content->hull->box = box;
    AutoPtr<ISceneGraphNode> node = NewNode();
    node->SetContent(content);
    return node;
  }
  // The number follows the prefix directly, so viewport 3 has the key
  // "Mirevo.Viewports.IViewport3". It is read from a living viewport, so take the key before
  // dropping the viewport.
  static std::string KeyOf(CViewport* viewport) {
    return "Mirevo.Viewports.IViewport" + std::to_string(viewport->GetNumber());
  }

  std::vector<std::string> focus;  // the focus calls of the selectable objects, in order
};

// The screen extent of the box's eight corners through the camera: min and max of x and y.
struct ScreenBounds {
  // The limits start inside out, so the first corner replaces both of them. Without any corner
  // Centre would answer (0, 0), the very value many tests expect; ProjectedBounds rules that out
  // by always adding eight.
  CPoint2f min{1e9f, 1e9f};
  CPoint2f max{-1e9f, -1e9f};
  CPoint2f Centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};
ScreenBounds ProjectedBounds(const Mirevo::CViewportCamera& camera, const CAABBox& box) {
  ScreenBounds bounds;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the number choose max or min on x, y and z. Corner 5 is binary 101 and so
    // takes max.x, min.y and max.z; 0 to 7 cover all eight combinations.
    const CPoint3f p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                     corner & 4 ? box.max.z : box.min.z};
    CPoint2f s;
    // The projected point is in normalised window units with the middle at (0, 0) and y pointing
    // up, which is why the framing tests compare centres with zero and extents with fractions of
    // 1.
    camera.GetProjectedPoint(p, s);
    bounds.min = {std::min(bounds.min.x, s.x), std::min(bounds.min.y, s.y)};
    bounds.max = {std::max(bounds.max.x, s.x), std::max(bounds.max.y, s.y)};
  }
  return bounds;
}

// ---------------------------------------------------------------------------------------------------
// The class, its numbering and configuration keys

TEST_F(ViewportGrob, IsMadeByItsClassIdAndAnswersItsInterfaces) {
  AutoPtr<ICommon> made = kernel.CreateObject("Mirevo::CViewport");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetImplID(), 594391u);
  EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), "CViewport");
  // The plain numbers are wrapped in Long because a braced list in a range-for needs one element
  // type. The id is streamed into the expectation, so a failure tells which interface was not
  // answered.
  for (Long iid : {Long(100), Long(691224), Long(52), Long(289460), Long(680542), Voxadel::IGrob::iid,
                   Voxadel::IGrobContainer::iid, Core::INotifier::iid})
    EXPECT_NE(made->GetInterface(iid), nullptr) << iid;
  auto* process = static_cast<Kelm::IKelmProcess*>(made->GetInterface(Kelm::IKelmProcess::iid));
  EXPECT_STREQ(process->GetName(), "CViewport");
  // A signal the viewport does not know, sent without data, is answered with null and raises no
  // error.
  EXPECT_EQ(process->Signal("anything", nullptr), nullptr);
}

TEST_F(ViewportGrob, EachViewportIsNumberedAndPublishedUnderItsNumber) {
  CViewport* first = MakeViewport();
  CViewport* second = MakeViewport();
  // At least 1 and not exactly 1: tests run earlier in the same process have already used up
  // numbers. The exact start is checked in a process of its own below.
  EXPECT_GE(first->GetNumber(), 1);
  EXPECT_EQ(second->GetNumber(), first->GetNumber() + 1);
  for (CViewport* viewport : {first, second}) {
    ASSERT_TRUE(Config().ExistProperty(KeyOf(viewport).c_str())) << KeyOf(viewport);
    // The viewport is converted to IViewport before comparing, since an object with several bases
    // can hold that part at another address than its own.
    EXPECT_EQ(Config().GetProperty(KeyOf(viewport).c_str()).GetInterface(Mirevo::IViewport::iid),
              static_cast<Mirevo::IViewport*>(viewport));
  }
  // The count is the last number plus one and not the number of living viewports: after viewports
  // 1 and 2 it reads 3.
  EXPECT_EQ(Config().GetPropertyInt32("Mirevo.Viewports.iNumViewports"), second->GetNumber() + 1);
}

// The counter belongs to the process: a process of its own (the test run again alone) makes its
// first viewport.
TEST_F(ViewportGrob, TheFirstViewportOfAProcessIsNumberOne) {
  // The threadsafe style starts the test program again for the child. The fast style would fork
  // this process, and the child would inherit a counter that earlier tests have already advanced.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // EXPECT_EXIT matches its pattern against the child's stderr, so the findings are printed there.
  // They are flushed before _exit, which ends the child at once without running destructors or the
  // fixture's tear-down.
  EXPECT_EXIT(
      {
        CViewport* first = MakeViewport();
        const bool published = Config().ExistProperty("Mirevo.Viewports.IViewport1") &&
                               Config().GetProperty("Mirevo.Viewports.IViewport1").GetInterface(Mirevo::IViewport::iid) ==
                                   static_cast<Mirevo::IViewport*>(first);
        std::fprintf(stderr, "number %ld, count %ld, published %d\n", static_cast<long>(first->GetNumber()),
                     static_cast<long>(Config().GetPropertyInt32("Mirevo.Viewports.iNumViewports")), published);
        std::fflush(stderr);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "number 1, count 2, published 1");
}

// The key goes with the viewport, unless it no longer names it: the root may have removed the whole
// domain, or the key may name another object since.
TEST_F(ViewportGrob, ItsDestructionRemovesItsKeyOnlyWhileTheKeyStillNamesIt) {
  enum Before { eKeyKept, eDomainRemoved, eKeyTakenByAnother };
  for (Before before : {eKeyKept, eDomainRemoved, eKeyTakenByAnother}) {
    SCOPED_TRACE(before);
    CViewport* viewport = MakeViewport(nullptr, false);
    // Taken while the viewport lives, since its number cannot be asked for after Drop.
    const std::string key = KeyOf(viewport);
    AutoPtr<ISceneGraphNode> other = NewNode();
    // This takes every key below "Mirevo" with it, the viewport's key as well as the published
    // tools kernel, so the destructor finds no key to remove.
    if (before == eDomainRemoved) Config().RemoveSubDomain("Mirevo");
    if (before == eKeyTakenByAnother) {
      // The old entry goes first, so that the name is free for the other object.
      Config().RemoveProperty(key.c_str());
      Config().AddPropertyObject(key.c_str(), other);
    }
    EXPECT_EQ(ErrorOf([&] { Drop(viewport); }), "<no error>");
    // In the first case the viewport removes its key, in the second the key went with the domain,
    // and in the third it has to stay because it now names the node.
    EXPECT_EQ(Config().ExistProperty(key.c_str()), before == eKeyTakenByAnother);
    if (before == eDomainRemoved) PublishToolsKernelAgain();  // it went with the domain
    if (before == eKeyTakenByAnother) {
      // Both sides ask for the same interface, so the same object gives the same address,
      // whichever of its bases the key was set with.
      EXPECT_EQ(Config().GetProperty(key.c_str()).GetInterface(1), other->GetInterface(1));
    }
  }
}

// A viewport destroyed while it runs as a process leaves the window layer's slots: a later message
// must not reach freed memory.
TEST_F(ViewportGrob, ItsDestructionLeavesTheWindowLayer) {
  CViewport* viewport = MakeViewport();
  // Converted while the viewport still exists. After Drop the pointer serves as an address to look
  // for among the listeners and is not followed.
  auto* listener = static_cast<Core::INotifyListener*>(viewport);
  static_cast<Kelm::IKelmProcess*>(viewport)->Init(Kelm::CKelmExecutionContext{});
  // Asserted first, because the checks after Drop would also hold for a viewport that had never
  // been connected.
  ASSERT_TRUE(kelm->IsListening("MouseMsg", listener));
  ASSERT_TRUE(kelm->IsListening("KeybdMsg", listener));
  // The parent lists the viewport as a sub-grob, so it is taken out there before Drop gives it up;
  // otherwise the parent would still refer to it.
  ContainerOf(parent)->RemoveSubGrob(GrobOf(viewport));
  Drop(viewport);
  EXPECT_FALSE(kelm->IsListening("MouseMsg", listener));
  EXPECT_FALSE(kelm->IsListening("KeybdMsg", listener));
  Kelm::CMouseMsgNotificationInfo move;
  move.type = Kelm::CMouseMsgNotificationInfo::eMouseMove;
  move.x = 400;
  move.y = 300;
  kelm->Send(move);  // nobody left to hear it
}

// As a process it hears the window layer while it runs and is awake, and not otherwise.
TEST_F(ViewportGrob, ItsProcessHooksConnectAndDisconnectTheWindowLayer) {
  CViewport* viewport = MakeViewport();
  auto* process = static_cast<Kelm::IKelmProcess*>(viewport);
  auto* listener = static_cast<Core::INotifyListener*>(viewport);
  const Kelm::CKelmExecutionContext context{};
  // The hooks run in this order on one viewport, and each expectation rests on the steps before
  // it. Waking up twice and then shutting down once shows that the second wake-up leaves no
  // connection behind that a single Shutdown would miss.
  struct Step {
    const char* hook;
    std::function<void()> run;
    bool listening;
  } steps[] = {
      {"Init", [&] { process->Init(context); }, true},
      {"OnSleep", [&] { process->OnSleep(context); }, false},
      {"OnWakeUp", [&] { process->OnWakeUp(context); }, true},
      {"OnWakeUp again", [&] { process->OnWakeUp(context); }, true},
      {"Shutdown", [&] { process->Shutdown(context); }, false},
  };
  // MakeViewport has initialised the viewport as a grob. That alone does not connect the window
  // layer; the process hook Init does.
  EXPECT_FALSE(kelm->IsListening("MouseMsg", listener));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.hook);
    step.run();
    EXPECT_EQ(kelm->IsListening("MouseMsg", listener), step.listening);
    EXPECT_EQ(kelm->IsListening("KeybdMsg", listener), step.listening);
  }
}

TEST_F(ViewportGrob, ConstructionWithoutTheToolsKernelIsCoresMissingPropertyError) {
  Config().RemoveProperty(Mirevo::CMirevoToolsKernel::kPublishedKey);
  // Created directly through the kernel, so the error is the one raised while the object is
  // constructed. The constructor looks the tools kernel up by its key, and the text of the error
  // has to carry that key.
  EXPECT_THAT(ErrorOf([&] { kernel.CreateObject(ULong(CViewport::implID)); }),
              HasSubstr("Mirevo.Tools.mirevoToolsKernel"));
}

TEST_F(ViewportGrob, ConstructionSetsTheArrowCursorAndTheDefaultCamera) {
  // Empties the record, so the one arrow expected below belongs to this construction.
  ForgetCursors();
  // Passing false leaves out the grob's Init, so what follows is the state the constructor alone
  // leaves behind.
  CViewport* viewport = MakeViewport(nullptr, false);
  EXPECT_THAT(CursorsShown(), ElementsAre("ArrowCursor"));
  Mirevo::CViewportCamera& camera = *viewport->GetCamera();
  ExpectNear(camera.GetPosition(), CPoint3f{0, 0, -200}, 1e-4f);
  ExpectNear(camera.GetView(), CPoint3f{0, 0, 1}, 1e-6f);
  ExpectNear(camera.GetUp(), CPoint3f{0, 1, 0}, 1e-6f);
  EXPECT_EQ(camera.GetNearPlane(), 1.0f);
  EXPECT_EQ(camera.GetFarPlane(), 1000.0f);
  EXPECT_EQ(camera.GetProjectionType(), Math::Ortho);
  // The control starts in mode 2 while the viewport starts in selection mode. The two do not
  // contradict each other, since selection mode leaves the control's mode as it finds it.
  EXPECT_EQ(camera.GetMouseNavCtrl()->mode, 2);
  EXPECT_EQ(viewport->GetViewportMode(), Mirevo::eModeSelection);
  EXPECT_EQ(viewport->GetSecondaryMode(), Mirevo::eModeOrbit);
  EXPECT_EQ(viewport->GetClearColor(), (CPoint4f{0.6f, 0.6f, 0.6f, 1.0f}));
  CPoint2f leftTop;
  // Started at 0 so that a call which left the values alone would fail below. The rectangle is in
  // fractions of the window: (0, 0) with width and height 1 covers all of it.
  float width = 0;
  float height = 0;
  viewport->GetViewportRect(leftTop, width, height);
  EXPECT_EQ(leftTop, (CPoint2f{0, 0}));
  EXPECT_EQ(width, 1.0f);
  EXPECT_EQ(height, 1.0f);
  EXPECT_NE(viewport->GetSceneRoot(), nullptr);
  EXPECT_EQ(viewport->GetNavigationNode(), viewport->GetSceneRoot());
  EXPECT_THAT(resources->loads, ::testing::Contains("Dat/Shaders/VertexColor_Alpha_NoCull.fx"));
}

// ---------------------------------------------------------------------------------------------------
// Init

TEST_F(ViewportGrob, InitRefusesAViewportWithoutTheParentSizeNamingTheGrob) {
  // Each case lacks exactly one thing, so the text of the error can be tied to it. The case
  // without a parent still builds a grob with both sizes, which is then not passed on.
  struct Case {
    const char* what;
    bool parentHasWidth;
    bool parentHasHeight;
    bool hasParent;
    const char* expected;
  } cases[] = {
      {"no parent", true, true, false, "has no parent grob"},
      {"no width", false, true, true, "\"ControlSize.fHScale\""},
      {"no height", true, false, true, "\"ControlSize.fVScale\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutoPtr<Voxadel::IGrob> under = kernel.CreateObject("Voxadel::CBaseGrobContainerVector");
    if (c.parentHasWidth) under->AddProperty("ControlSize.fHScale", "", 4.0f, 0.0f, 10.0f, kMode);
    if (c.parentHasHeight) under->AddProperty("ControlSize.fVScale", "", 3.0f, 0.0f, 10.0f, kMode);
    CViewport* viewport = MakeViewport(c.hasParent ? under.Get() : nullptr, false);
    // The name is set before Init, because the error has to tell which grob of a larger panel was
    // refused.
    GrobOf(viewport)->SetInstanceName("LeftView");
    // Init is called here and not by MakeViewport, so that its error text can be caught and
    // compared.
    const std::string error = ErrorOf([&] { GrobOf(viewport)->Init(); });
    EXPECT_THAT(error, HasSubstr("LeftView"));
    EXPECT_THAT(error, HasSubstr(c.expected));
  }
}

// As a program loads it: a grob file of a panel holding a viewport, through the grob manager.
TEST_F(ViewportGrob, AViewportLoadedFromAGrobFileIsInitialisedUnderItsParent) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("viewport-file-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "Dat");
  // The stream is a temporary that closes at the end of the statement, so the file is completely
  // written before the manager loads it. The panel carries the size, colour and matrices, the
  // viewport its limits. Both matrices are written as identity, so that the view matrix can be
  // seen to change.
  std::ofstream(folder / "Dat/Panel.Grob.qxx") << R"(<Grob class="Voxadel::CBaseGrobContainerVector" name="Panel">
  <P n="ControlSize.fHScale" t="f" v="6"/>
  <P n="ControlSize.fVScale" t="f" v="4.5"/>
  <P n="Viewport.p4ClearColor" t="p4" v="0.25 0.5 0.75 1"/>
  <P n="Viewport.Camera.tViewMatrix" t="t" v="1 0 0, 0 1 0, 0 0 1, 0 0 0"/>
  <P n="Viewport.Camera.mProjMatrix" t="m" v="1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 0 1"/>
  <Sub>
    <Grob class="Mirevo::CViewport" name="View">
      <P n="Camera.Limits.iPitchLimit" t="i" v="170"/>
      <P n="Camera.Limits.iYawLimit" t="i" v="90"/>
      <P n="Camera.Limits.fNearLimit" t="f" v="0.5"/>
      <P n="Camera.Limits.fFarLimit" t="f" v="900"/>
      <P n="Camera.Limits.bLimitPitch" t="b" v="true"/>
      <P n="Camera.Limits.bLimitYaw" t="b" v="true"/>
      <P n="Camera.Limits.bLimitNear" t="b" v="false"/>
      <P n="Camera.Limits.bLimitFar" t="b" v="true"/>
    </Grob>
  </Sub>
</Grob>)";
  kernel.GetVirtualFileSystem()->MountFileSystem(500, (folder.string() + "/").c_str(), "./");
  AutoPtr<Voxadel::IGrob> panel;
  grobManager->LoadInstance(panel, grobManager->GetDefaultParent(), "Dat/Panel.Grob.qxx", "Panel", 0);
  // The files have been read by now. Removing them before the first assertion means a failure
  // cannot leave the folder behind.
  std::filesystem::remove_all(folder);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(ContainerOf(panel)->GetNumSubGrobs(), 1u);
  CViewport* viewport = ViewportOf(ContainerOf(panel)->GetSubGrob(0));
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(viewport->GetClearColor(), (CPoint4f{0.25f, 0.5f, 0.75f, 1.0f}));
  // The panel is 6 wide, and the orthographic camera spans that width from -3 to 3.
  EXPECT_FLOAT_EQ(viewport->GetCamera()->GetRight() - viewport->GetCamera()->GetLeft(), 6.0f);
  EXPECT_NEAR(viewport->GetYawLimit(), 1.5707964f, 1e-6f);
  EXPECT_TRUE(viewport->LimitsYaw());
  // The near limit is on by default, so finding it off shows that the value came from the file.
  EXPECT_FALSE(viewport->GetCamera()->GetMouseNavCtrl()->limitNear);
  EXPECT_EQ(viewport->GetCamera()->GetMouseNavCtrl()->farLimit, 900.0f);
  CTransformf written;
  ASSERT_TRUE(panel->GetProperty("Viewport.Camera.tViewMatrix", written));
  // The file gave an identity matrix while the camera stands away from the origin, so equality
  // means that Init wrote the camera's matrix into the panel.
  EXPECT_EQ(written, viewport->GetCamera()->GetViewMatrix());
}

TEST_F(ViewportGrob, InitReadsTheLimitsInRadiansAndHandsThemToTheCameraInDegrees) {
  // The values differ from what a viewport has without limit properties: near 0.005 and on, far
  // 10000 and off, angles 0. A property that was not read would therefore show.
  Limits limits;
  limits.pitchLimit = 60;
  limits.yawLimit = 90;
  limits.nearLimit = 0.25f;
  limits.farLimit = 800.0f;
  limits.limitPitch = true;
  // Off although its angle is 90: the angle and its switch are read separately, and an angle of
  // its own does not turn the limit on.
  limits.limitYaw = false;
  limits.limitNear = false;
  limits.limitFar = true;
  CViewport* viewport = MakeViewportWithLimits(limits);
  // The properties hold whole degrees and the viewport keeps radians: 60 × π / 180 = 1.0471976,
  // and 90 gives 1.5707964.
  EXPECT_NEAR(viewport->GetPitchLimit(), 1.0471976f, 1e-6f);
  EXPECT_NEAR(viewport->GetYawLimit(), 1.5707964f, 1e-6f);
  EXPECT_TRUE(viewport->LimitsPitch());
  EXPECT_FALSE(viewport->LimitsYaw());
  const Mirevo::CMouseNavCtrl& control = *viewport->GetCamera()->GetMouseNavCtrl();
  // The angle has gone from degrees to radians and back in float, hence the tolerance. The near
  // and far distances are not converted and are compared exactly.
  EXPECT_NEAR(control.pitchLimit, 60.0f, 1e-4f);
  EXPECT_NEAR(control.yawLimit, 90.0f, 1e-4f);
  EXPECT_EQ(control.nearLimit, 0.25f);
  EXPECT_EQ(control.farLimit, 800.0f);
  EXPECT_TRUE(control.limitPitch);
  EXPECT_FALSE(control.limitYaw);
  EXPECT_FALSE(control.limitNear);
  EXPECT_TRUE(control.limitFar);
}

// A grob that lacks the limit properties keeps the initial values: angles 0, near 0.005, far 10000,
// only the near limit on.
TEST_F(ViewportGrob, LimitsTheGrobLacksKeepTheirInitialValues) {
  CViewport* viewport = MakeViewport();
  EXPECT_EQ(viewport->GetPitchLimit(), 0.0f);
  EXPECT_EQ(viewport->GetYawLimit(), 0.0f);
  EXPECT_FALSE(viewport->LimitsPitch());
  EXPECT_FALSE(viewport->LimitsYaw());
  const Mirevo::CMouseNavCtrl& control = *viewport->GetCamera()->GetMouseNavCtrl();
  EXPECT_EQ(control.pitchLimit, 0.0f);
  EXPECT_EQ(control.yawLimit, 0.0f);
  EXPECT_EQ(control.nearLimit, 0.005f);
  EXPECT_EQ(control.farLimit, 10000.0f);
  EXPECT_FALSE(control.limitPitch);
  EXPECT_FALSE(control.limitYaw);
  EXPECT_TRUE(control.limitNear);
  EXPECT_FALSE(control.limitFar);
}

// A changed limit property is read again by its handle; the handle of another property changes
// nothing.
TEST_F(ViewportGrob, AChangedLimitPropertyIsReadAgainThroughItsHandle) {
  CViewport* viewport = MakeViewportWithLimits(Limits{});
  Voxadel::IGrob* grob = GrobOf(viewport);
  // Written unheard: without its "SetProp" listener only the calls below tell the viewport.
  auto* notifier = static_cast<Core::INotifier*>(grob->GetInterface(Core::INotifier::iid));
  ULong listening = 0;
  // Also yields the connection's id in listening. It is asserted because RemoveListener would
  // otherwise be called with an id that names no connection.
  ASSERT_TRUE(notifier->IsConnected("SetProp", viewport, listening));
  notifier->RemoveListener(listening);
  grob->SetProperty("Camera.Limits.iYawLimit", Long(30));
  grob->SetProperty("Camera.Limits.bLimitYaw", false);
  // Still the 90 degrees that Limits{} gives, in radians, although the property already says 30.
  EXPECT_NEAR(viewport->GetYawLimit(), 1.5707964f, 1e-6f);  // not yet told
  viewport->LimitPropertyChanged(grob->GetPropertyHandle("Camera.Limits.iYawLimit"));
  // 30 degrees are 0.5235988 radians. The camera's control follows in the same call, in degrees
  // again.
  EXPECT_NEAR(viewport->GetYawLimit(), 0.5235988f, 1e-6f);
  EXPECT_NEAR(viewport->GetCamera()->GetMouseNavCtrl()->yawLimit, 30.0f, 1e-4f);
  // The switch's property has been false since the lines above, but the call that passed the
  // angle's handle did not read it.
  EXPECT_TRUE(viewport->LimitsYaw());  // its own handle only
  viewport->LimitPropertyChanged(grob->GetPropertyHandle("Camera.Limits.bLimitYaw"));
  EXPECT_FALSE(viewport->LimitsYaw());
  viewport->LimitPropertyChanged(parent->GetPropertyHandle("ControlSize.fHScale"));
  EXPECT_NEAR(viewport->GetYawLimit(), 0.5235988f, 1e-6f);
}

// UpdateNavigationLimits makes the camera's control anew and copies the limits in again.
TEST_F(ViewportGrob, UpdateNavigationLimitsRenewsTheControlWithTheLimits) {
  CViewport* viewport = MakeViewportWithLimits(Limits{});
  Mirevo::CMouseNavCtrl* before = viewport->GetCamera()->GetMouseNavCtrl();
  // A mark on the old control: were it kept and merely refilled, this target would still be there
  // afterwards.
  before->target = {1, 2, 3};
  viewport->UpdateNavigationLimits();
  // Fetched again, because the pointer in before belongs to the control that has been replaced and
  // must not be used any more.
  const Mirevo::CMouseNavCtrl& control = *viewport->GetCamera()->GetMouseNavCtrl();
  ExpectNear(control.target, CPoint3f{0, 0, 0}, 0.0f);
  EXPECT_NEAR(control.yawLimit, 90.0f, 1e-4f);
  // The 500 comes from Limits{}, whereas a new control that got no limits would not have it. The
  // test thus tells a renewed control with copied limits from a bare one.
  EXPECT_EQ(control.farLimit, 500.0f);
  EXPECT_TRUE(control.limitFar);
}

TEST_F(ViewportGrob, InitTakesTheParentsClearColourLoadsTheCursorsAndSetsTheArrow) {
  render->calls.clear();
  CViewport* viewport = MakeViewport();
  EXPECT_EQ(viewport->GetClearColor(), (CPoint4f{0.2f, 0.3f, 0.4f, 1.0f}));
  // ElementsAre fixes the order as well, cross before arrow, and that no other texture is loaded
  // on the way.
  EXPECT_THAT(resources->textures, ElementsAre("Dat/Textures/CursorCross.tga", "Dat/Textures/CursorArrow.tga"));
  EXPECT_THAT(CursorsShown(), ElementsAre("ArrowCursor", "ArrowCursor"));  // construction, Init
  EXPECT_THAT(render->calls, ::testing::Contains("cursor 13 11"));
  // Init has to add these slots to the grob, so that others can connect to them afterwards. Only
  // their presence is checked; the id ExistSlot writes is not used.
  for (const char* slot : {"VLeftDown", "VLeftUp", "VRightDown", "VRightUp", "VMouseMove", "VKeyboard"}) {
    ULong id = 0;
    EXPECT_TRUE(static_cast<Core::INotifier*>(GrobOf(viewport)->GetInterface(Core::INotifier::iid))->ExistSlot(slot, id))
        << slot;
  }
}

TEST_F(ViewportGrob, WithoutAParentClearColourTheViewportKeepsItsGrey) {
  AutoPtr<Voxadel::IGrob> plain = MakeParent(false);
  CViewport* viewport = MakeViewport(plain, true);
  EXPECT_EQ(viewport->GetClearColor(), (CPoint4f{0.6f, 0.6f, 0.6f, 1.0f}));
  viewport->SetClearColor({0.1f, 0.2f, 0.3f, 1.0f});  // no property to write: nothing else happens
  // Setting a colour writes to a property the parent already has and does not add one to a parent
  // without it.
  EXPECT_FALSE(plain->ExistProperty("Viewport.p4ClearColor", nullptr));
}

TEST_F(ViewportGrob, SetClearColorWritesTheParentsColour) {
  CViewport* viewport = MakeViewport();
  viewport->SetClearColor({0.9f, 0.1f, 0.5f, 1.0f});
  EXPECT_EQ(viewport->GetClearColor(), (CPoint4f{0.9f, 0.1f, 0.5f, 1.0f}));
  CPoint4f written;
  // The fixture's parent starts with 0.2 0.3 0.4, so reading the new colour shows that it was
  // written and not left over.
  ASSERT_TRUE(parent->GetProperty("Viewport.p4ClearColor", written));
  EXPECT_EQ(written, (CPoint4f{0.9f, 0.1f, 0.5f, 1.0f}));
}

// ---------------------------------------------------------------------------------------------------
// Projection

TEST_F(ViewportGrob, UpdateProjectionFitsTheParentSizeAndWritesTheParentsMatrices) {
  for (Math::ProjectionType type : {Math::Ortho, Math::Conic}) {
    SCOPED_TRACE(type);
    CViewport* viewport = MakeViewport();
    Mirevo::CViewportCamera& camera = *viewport->GetCamera();
    camera.SetProjectionType(type);
    // The size changes after Init, so the expected frustum can only come about if UpdateProjection
    // reads the parent again. A width of 6 gives -3 to 3, a height of 2 gives -1 to 1, and their
    // ratio is the aspect 3 of the perspective camera.
    parent->SetProperty("ControlSize.fHScale", 6.0f);
    parent->SetProperty("ControlSize.fVScale", 2.0f);
    viewport->UpdateProjection();
    if (type == Math::Ortho) {
      EXPECT_FLOAT_EQ(camera.GetLeft(), -3.0f);
      EXPECT_FLOAT_EQ(camera.GetRight(), 3.0f);
      EXPECT_FLOAT_EQ(camera.GetBottom(), -1.0f);
      EXPECT_FLOAT_EQ(camera.GetTop(), 1.0f);
    } else {
      EXPECT_FLOAT_EQ(camera.GetAspectRatio(), 3.0f);
    }
    CTransformf view;
    Math::CMatrix4f projection;
    ASSERT_TRUE(parent->GetProperty("Viewport.Camera.tViewMatrix", view));
    ASSERT_TRUE(parent->GetProperty("Viewport.Camera.mProjMatrix", projection));
    // A tolerance of zero: the parent gets the camera's matrices as they are and not a second
    // computation of them.
    ExpectNear(view, camera.GetViewMatrix(), 0.0f);
    ExpectNear(projection, camera.GetProjectionMatrix(), 0.0f);
  }
}

// ---------------------------------------------------------------------------------------------------
// Modes and cursor

TEST_F(ViewportGrob, ModesSetTheNavigationControlModeAndTheArrow) {
  struct Case {
    Mirevo::ViewportMode mode;
    int controlMode;  // starting from 1
  } cases[] = {{Mirevo::eModeOrbit, 0},     {Mirevo::eModePan, 2},  {Mirevo::eModeZoom, 2},
               {Mirevo::eModeSelection, 1}, {Mirevo::eModeMove, 1}, {Mirevo::eModeZoomRectangle, 1},
               {Mirevo::eModeCreation, 1},  {Mirevo::eModeNone, 1}};
  CViewport* viewport = MakeViewport();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Set back to 1 before each case. The modes that change the control write 0 or 2, so a
    // remaining 1 means that nothing was written.
    viewport->GetCamera()->GetMouseNavCtrl()->mode = 1;
    // Forgotten before each case, so that exactly one arrow per SetViewportMode is demanded and
    // the earlier ones do not count.
    ForgetCursors();
    viewport->SetViewportMode(c.mode);
    EXPECT_EQ(viewport->GetViewportMode(), c.mode);
    EXPECT_EQ(viewport->GetCamera()->GetMouseNavCtrl()->mode, c.controlMode);
    EXPECT_THAT(CursorsShown(), ElementsAre("ArrowCursor"));
    viewport->SetSecondaryMode(c.mode);
    EXPECT_EQ(viewport->GetSecondaryMode(), c.mode);
    EXPECT_EQ(viewport->GetCamera()->GetMouseNavCtrl()->mode, c.controlMode);  // the secondary mode sets nothing
  }
}

// ---------------------------------------------------------------------------------------------------
// Selection

TEST_F(ViewportGrob, SelectingAnObjectTwiceKeepsOneEntryAndFocusesItOnce) {
  CViewport* viewport = MakeViewport();
  AutoPtr<CSelectable> a = Selectable("a");
  AutoPtr<CSelectable> b = Selectable("b");
  viewport->AddToSelection(Hit(a), Mirevo::eFocusPlain);
  viewport->AddToSelection(Hit(b), Mirevo::eFocusShift);
  // The object is already selected, so this call adds nothing, and its different focus mode does
  // not reach the handler either.
  viewport->AddToSelection(Hit(a), Mirevo::eFocusControl);
  EXPECT_THAT(focus, ElementsAre("acquire a 0", "acquire b 1"));
  ASSERT_EQ(viewport->GetSelection()->size(), 2u);
  // The object keeps its first place. Selecting it again does not move it to the end, which would
  // change the order in which clearing takes the focus away.
  EXPECT_EQ((*viewport->GetSelection())[0].object.Get(), static_cast<Mirevo::ISensitive*>(a.Get()));
}

TEST_F(ViewportGrob, RemovingAndClearingLoseFocusClearingFromTheLast) {
  CViewport* viewport = MakeViewport();
  AutoPtr<CSelectable> a = Selectable("a");
  AutoPtr<CSelectable> b = Selectable("b");
  AutoPtr<CSelectable> c = Selectable("c");
  AutoPtr<CSelectable> absent = Selectable("absent");
  for (CSelectable* object : {a.Get(), b.Get(), c.Get()}) viewport->AddToSelection(Hit(object), 0);
  focus.clear();
  // Removing an object that is not selected does nothing: no focus is lost and no error is raised,
  // so callers need not look it up first.
  viewport->RemoveFromSelection(absent);
  viewport->RemoveFromSelection(b);
  EXPECT_THAT(focus, ElementsAre("lose b"));
  focus.clear();
  viewport->ClearSelection();
  // After b has gone the selection holds a and then c, and taking them from the end gives c before
  // a.
  EXPECT_THAT(focus, ElementsAre("lose c", "lose a"));
  EXPECT_TRUE(viewport->GetSelection()->empty());
}

// A locked object has no handler: selecting, removing and clearing it call nobody.
TEST_F(ViewportGrob, ALockedObjectIsSelectedAndRemovedWithoutFocusCalls) {
  enum Operation { eAdd, eRemove, eClear };
  for (Operation operation : {eAdd, eRemove, eClear}) {
    SCOPED_TRACE(operation);
    CViewport* viewport = MakeViewport();
    AutoPtr<CSelectable> locked = Selectable("locked");
    // Selected while still unlocked, so the object enters the selection in the usual way and is
    // locked only afterwards. Removing and clearing then meet an entry whose handler has become
    // null.
    if (operation != eAdd) viewport->AddToSelection(Hit(locked), 0);
    locked->LockSensitive();
    focus.clear();
    if (operation == eAdd) viewport->AddToSelection(Hit(locked), 0);
    if (operation == eRemove) viewport->RemoveFromSelection(locked);
    if (operation == eClear) viewport->ClearSelection();
    EXPECT_TRUE(focus.empty());
    // The entry itself is treated as usual: adding leaves one and the other two operations leave
    // none. Only the focus call is left out.
    EXPECT_EQ(viewport->GetSelection()->size(), operation == eAdd ? 1u : 0u);
  }
}

TEST_F(ViewportGrob, ALockedViewportGivesNoHandler) {
  CViewport* viewport = MakeViewport();
  // Held on to here, so that the handler after unlocking can be compared with it and shown to be
  // the same one.
  AutoPtr<Mirevo::I3DEventHandler> own = viewport->GetHandler();
  ASSERT_NE(own, nullptr);
  viewport->LockSensitive();
  EXPECT_EQ(viewport->GetHandler(), nullptr);
  viewport->UnLockSensitive();
  EXPECT_EQ(viewport->GetHandler(), own);
  AutoPtr<CFocusRecorder> replacement = recording::Made<CFocusRecorder>("nav", focus);
  viewport->SetHandler(AutoPtr<Mirevo::I3DEventHandler>(replacement.Get()));
  EXPECT_EQ(viewport->GetHandler().Get(), static_cast<Mirevo::I3DEventHandler*>(replacement.Get()));
}

// ---------------------------------------------------------------------------------------------------
// Scene root and navigation node

TEST_F(ViewportGrob, SetSceneRootClearsTheSelectionAndMakesTheRootTheNavigationNode) {
  CViewport* viewport = MakeViewport();
  AutoPtr<CSelectable> a = Selectable("a");
  viewport->AddToSelection(Hit(a), 0);
  // Kept alive by this pointer, so the old root can still be asked for its viewport after it has
  // been replaced.
  AutoPtr<ISceneGraphNode> oldRoot = viewport->GetSceneRoot();
  AutoPtr<ISceneGraphNode> root = NewNode();
  CTransformf turned = CTransformf::Identity();
  // Moved away from the origin so that the reset to identity in SetSceneRoot shows. Whoever hands
  // over a root loses the transform it had.
  turned.translation = {1, 2, 3};
  root->SetTransform(turned);
  focus.clear();
  viewport->SetSceneRoot(root);
  EXPECT_THAT(focus, ElementsAre("lose a"));
  EXPECT_TRUE(viewport->GetSelection()->empty());
  EXPECT_EQ(viewport->GetSceneRoot(), root.Get());
  EXPECT_EQ(viewport->GetNavigationNode(), root.Get());
  EXPECT_EQ(root->GetTransform(), CTransformf::Identity());
  EXPECT_EQ(root->GetViewport(), static_cast<Mirevo::IViewport*>(viewport));
  EXPECT_EQ(oldRoot->GetViewport(), nullptr);  // the old root no longer leads here
  // Null is accepted and leaves the viewport without a root and without a navigation node, so code
  // that asks for either must expect null.
  viewport->SetSceneRoot(nullptr);
  EXPECT_EQ(viewport->GetSceneRoot(), nullptr);
  EXPECT_EQ(viewport->GetNavigationNode(), nullptr);
}

// The scene graph clears its viewport's selection when a child is removed; a child it does not hold
// is refused.
TEST_F(ViewportGrob, RemovingAChildOfItsSceneClearsItsSelection) {
  CViewport* viewport = MakeViewport();
  AutoPtr<ISceneGraphNode> branch = NewNode();
  AutoPtr<ISceneGraphNode> leaf = NewNode();
  AutoPtr<ISceneGraphNode> stranger = NewNode();
  viewport->GetSceneRoot()->AddChild(branch);
  // The leaf hangs two levels down, so the removal happens on a node that is not the scene root
  // itself and still has to reach the viewport.
  branch->AddChild(leaf);
  AutoPtr<CSelectable> a = Selectable("a");
  viewport->AddToSelection(Hit(a), 0);
  EXPECT_FALSE(branch->RemoveChild(stranger));
  EXPECT_EQ(viewport->GetSelection()->size(), 1u);
  EXPECT_TRUE(branch->RemoveChild(leaf));
  // The whole selection goes, although the selected object was never put into the scene: the
  // viewport does not work out which entries belonged to the removed child.
  EXPECT_TRUE(viewport->GetSelection()->empty());
  EXPECT_THAT(focus, ElementsAre("acquire a 0", "lose a"));
}

// Turns about the up axis read back as yaw in half turns, opposite turns with opposite signs.
TEST_F(ViewportGrob, UpdateNavigationAnglesReadsTheYawBackFromTheNode) {
  CViewport* viewport = MakeViewport();
  // Turns the navigation node, lets the viewport read its angles back and returns the yaw. An
  // argument of 0.25 is a turn of 0.25 × π, or 45 degrees, and is expected back as 0.25 in one
  // direction or the other.
  auto yawAfterTurning = [&](float halfTurns) {
    CTransformf turned = CTransformf::Identity();
    turned.basis = Math::RotationFromAxisAngle(CPoint3f{0, 1, 0}, halfTurns * 3.14159265f);
    viewport->GetNavigationNode()->SetTransform(turned);
    viewport->UpdateNavigationAngles();
    EXPECT_NEAR(viewport->GetNavigationPitch(), 0.0f, 1e-3f);  // acos is coarse next to 1
    return viewport->GetNavigationYaw();
  };
  for (float halfTurns : {0.1f, 0.25f, 0.5f}) {
    SCOPED_TRACE(halfTurns);
    const float yaw = yawAfterTurning(halfTurns);
    // The size is compared without its sign. Which direction counts as positive is left open, and
    // the next line asks only that the opposite turn has the opposite sign.
    EXPECT_NEAR(std::abs(yaw), halfTurns, 1e-5f);
    EXPECT_NEAR(yawAfterTurning(-halfTurns), -yaw, 1e-5f);
  }
  viewport->ResetNavigationNode();
  // The last turn was half a half turn the other way, so the zero and the identity both come from
  // the reset.
  EXPECT_EQ(viewport->GetNavigationYaw(), 0.0f);
  EXPECT_EQ(viewport->GetNavigationNode()->GetTransform(), CTransformf::Identity());
}

// ---------------------------------------------------------------------------------------------------
// Framing

// Framed, the box's larger extent, grown by the framing scale 1.2 and the margin 1.02, spans the
// window: 1 / (1.2 × 1.02) of each half of it, about the box centre.
TEST_F(ViewportGrob, FrameBoxPutsTheBoxInTheMiddleFillingTheWindowOrthographically) {
  struct Case {
    const char* what;
    CAABBox box;
    bool wide;  // the horizontal extent decides
  } cases[] = {
      {"wide", CAABBox({-5, -1, -1}, {5, 1, 1}), true},
      {"tall", CAABBox({-1, -4, 10}, {1, 6, 12}), false},
      {"off centre", CAABBox({20, 30, 40}, {60, 34, 44}), true},
  };
  for (const Case& c : cases) {
    for (bool adjustPlanes : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (adjustPlanes ? " adjusting the planes" : ""));
      CViewport* viewport = MakeViewport();
      viewport->FrameBox(c.box, adjustPlanes);
      const ScreenBounds seen = ProjectedBounds(*viewport->GetCamera(), c.box);
      ExpectNear(seen.Centre(), CPoint2f{0, 0}, 1e-4f);
      // The centre has just been shown to lie at zero, so the maximum alone is half the extent on
      // the deciding axis.
      const float span = c.wide ? seen.max.x : seen.max.y;
      // 1 / (1.2 × 1.02) = 1 / 1.224, about 0.817. The value does not depend on the size of the
      // box, since the zoom is fitted to it.
      EXPECT_NEAR(span, 1.0f / (1.2f * 1.02f), 1e-4f);
      ExpectNear(viewport->GetCamera()->GetMouseNavCtrl()->target, c.box.GetCenter(), 1e-4f);
      ExpectNear(viewport->GetCamera()->GetView(), CPoint3f{0, 0, 1}, 1e-6f);  // the view turns not
      if (adjustPlanes) {
        // The whole box lies between the planes.
        const Mirevo::CViewportCamera& camera = *viewport->GetCamera();
        // The distance of the box centre from the camera along the view. The view runs along z, so
        // half the z extent is the depth on each side: for the wide box the planes must lie
        // outside depth - 1 and depth + 1.
        const float depth = Math::Dot(c.box.GetCenter() - camera.GetPosition(), camera.GetView());
        EXPECT_LT(camera.GetNearPlane(), depth - c.box.GetExtents().z / 2);
        EXPECT_GT(camera.GetFarPlane(), depth + c.box.GetExtents().z / 2);
      }
    }
  }
}

TEST_F(ViewportGrob, FrameBoxPutsTheBoxInTheMiddleAtTwentyDegreesInPerspective) {
  const CAABBox box({-5, -1, -1}, {5, 1, 1});
  CViewport* viewport = MakeViewport();
  viewport->GetCamera()->SetProjectionType(Math::Conic);
  // Needed after the change of type, so that the perspective camera has the parent's aspect ratio
  // before the box is fitted.
  viewport->UpdateProjection();
  viewport->FrameBox(box, true);
  const Mirevo::CViewportCamera& camera = *viewport->GetCamera();
  EXPECT_NEAR(camera.GetFov(), 20.0f, 1e-4f);
  const ScreenBounds seen = ProjectedBounds(camera, box);
  ExpectNear(seen.Centre(), CPoint2f{0, 0}, 1e-4f);
  // A range and not an exact value: in perspective the near face of the box looks larger than the
  // section through its centre, so the extent on screen also depends on the box's depth.
  EXPECT_GT(seen.max.x, 0.6f);
  EXPECT_LT(seen.max.x, 1.0f);
  EXPECT_GT(camera.GetNearPlane(), 0.0f);
  const float depth = Math::Dot(box.GetCenter() - camera.GetPosition(), camera.GetView());
  EXPECT_LT(camera.GetNearPlane(), depth - 1.0f);
  EXPECT_GT(camera.GetFarPlane(), depth + 1.0f);
}

// An empty box frames nothing; a point box moves the camera but keeps its zoom positive.
TEST_F(ViewportGrob, FramingABoxWithoutExtentNeverLosesTheCamera) {
  CViewport* viewport = MakeViewport();
  Mirevo::CViewportCamera& camera = *viewport->GetCamera();
  // A copy, whereas camera is a reference that goes on showing the current state.
  const CTransformf view = camera.GetViewMatrix();
  const float zoom = camera.GetZoom();
  viewport->FrameBox(CAABBox(), true);
  // One reversed axis is enough to count as empty: x runs from 1 down to -1, while y and z are in
  // order.
  viewport->FrameBox(CAABBox({1, 1, 1}, {-1, 2, 2}), false);
  EXPECT_EQ(camera.GetViewMatrix(), view);
  EXPECT_EQ(camera.GetZoom(), zoom);
  // With an extent of zero there is no size to fit the zoom to, so the zoom stays as it was. The
  // position is still valid, and the camera and its target move to the point.
  viewport->FrameBox(CAABBox({3, 4, 5}, {3, 4, 5}), false);
  EXPECT_EQ(camera.GetZoom(), zoom);
  ExpectNear(camera.GetMouseNavCtrl()->target, CPoint3f{3, 4, 5}, 0.0f);
  CPoint2f point;
  camera.GetProjectedPoint({3, 4, 5}, point);
  ExpectNear(point, CPoint2f{0, 0}, 1e-4f);
}

// FrameScene frames the scene root's box; the navigation target is the navigation node's centre.
TEST_F(ViewportGrob, FrameSceneFramesTheWholeSceneAndTargetsTheNavigationNode) {
  CViewport* viewport = MakeViewport();
  AutoPtr<ISceneGraphNode> left = SceneHolding(CAABBox({-10, -1, -1}, {-6, 1, 1}));
  AutoPtr<ISceneGraphNode> right = SceneHolding(CAABBox({6, 3, -1}, {10, 5, 1}));
  viewport->GetSceneRoot()->AddChild(left);
  viewport->GetSceneRoot()->AddChild(right);
  // Set to one half of the scene so that the two aims can be told apart: the whole scene has its
  // centre at (0, 2, 0), this node at (8, 4, 0).
  viewport->SetNavigationNode(right);
  viewport->FrameScene(false);
  // The union of both boxes. It is 20 wide and 6 high, so the width decides the zoom.
  const ScreenBounds seen = ProjectedBounds(*viewport->GetCamera(), CAABBox({-10, -1, -1}, {10, 5, 1}));
  ExpectNear(seen.Centre(), CPoint2f{0, 0}, 1e-4f);
  EXPECT_NEAR(seen.max.x, 1.0f / (1.2f * 1.02f), 1e-4f);
  ExpectNear(viewport->GetCamera()->GetMouseNavCtrl()->target, CPoint3f{8, 4, 0}, 1e-5f);
}

// c1 is the left-top corner, c2 the right-bottom one, in normalised units (y up).
TEST_F(ViewportGrob, FrameScreenRectFitsTheSceneIntoTheRectangleOrthographically) {
  // The rectangles are a part right of and above the middle, the whole window, and a flat one in
  // the lower left, so both offset and scale are tried.
  struct Case {
    CPoint2f c1;
    CPoint2f c2;
  } cases[] = {{{0.0f, 0.5f}, {0.5f, 0.0f}}, {{-1.0f, 1.0f}, {1.0f, -1.0f}}, {{-0.8f, -0.2f}, {-0.2f, -0.6f}}};
  // The centre is at (1, 0, 0), so a rectangle fitted about the origin instead of the box centre
  // would miss.
  const CAABBox box({-3, -1, -1}, {5, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c1.x << "," << c.c1.y << " " << c.c2.x << "," << c.c2.y);
    CViewport* viewport = MakeViewport();
    viewport->SetSceneRoot(SceneHolding(box));
    viewport->FrameScreenRect(c.c1, c.c2, false);
    const ScreenBounds seen = ProjectedBounds(*viewport->GetCamera(), box);
    // For the first rectangle the middle is (0.25, 0.25), and the box centre has to appear exactly
    // there.
    ExpectNear(seen.Centre(), CPoint2f{(c.c1.x + c.c2.x) / 2, (c.c1.y + c.c2.y) / 2}, 1e-4f);
    // The margin 1.02 applies here without the framing scale 1.2: a rectangle 0.5 wide gives a box
    // 0.5 / 1.02 wide, about 0.490.
    EXPECT_NEAR(seen.max.x - seen.min.x, (c.c2.x - c.c1.x) / 1.02f, 1e-4f);  // the wider side fills
    EXPECT_LE(seen.max.y - seen.min.y, c.c1.y - c.c2.y);
    ExpectNear(viewport->GetCamera()->GetMouseNavCtrl()->target, box.GetCenter(), 1e-5f);
  }
}

TEST_F(ViewportGrob, FrameScreenRectFitsTheSceneIntoTheRectangleInPerspective) {
  const CAABBox box({-3, -1, -1}, {5, 1, 1});
  CViewport* viewport = MakeViewport();
  viewport->GetCamera()->SetProjectionType(Math::Conic);
  viewport->UpdateProjection();
  viewport->SetSceneRoot(SceneHolding(box));
  // Remembered because the camera is placed anew in perspective, and the horizon must not tilt in
  // doing so.
  const CPoint3f up = viewport->GetCamera()->GetUp();
  viewport->FrameScreenRect({-0.5f, 0.5f}, {0.5f, -0.5f}, true);
  const Mirevo::CViewportCamera& camera = *viewport->GetCamera();
  const ScreenBounds seen = ProjectedBounds(camera, box);
  ExpectNear(seen.Centre(), CPoint2f{0, 0}, 1e-3f);  // on the view axis through the box centre
  // The rectangle is 1 wide and the box fills it entirely. With the orthographic margin it would
  // be about 0.980, outside the tolerance.
  EXPECT_NEAR(seen.max.x - seen.min.x, 1.0f, 1e-3f);
  ExpectNear(camera.GetUp(), up, 1e-6f);
  EXPECT_GE(camera.GetNearPlane(), 0.1f);
}

// A rectangle without width or height frames nothing.
TEST_F(ViewportGrob, FrameScreenRectWithoutExtentChangesNothing) {
  // No width, no height, and neither of the two; each would otherwise lead to a scale of zero or a
  // division by it.
  struct Case {
    CPoint2f c1;
    CPoint2f c2;
  } cases[] = {{{0.2f, 0.5f}, {0.2f, -0.5f}}, {{-0.5f, 0.3f}, {0.5f, 0.3f}}, {{0.1f, 0.1f}, {0.1f, 0.1f}}};
  for (const Case& c : cases) {
    CViewport* viewport = MakeViewport();
    viewport->SetSceneRoot(SceneHolding(CAABBox({-3, -1, -1}, {5, 1, 1})));
    const Mirevo::CViewportCamera& camera = *viewport->GetCamera();
    const CTransformf view = camera.GetViewMatrix();
    const float zoom = camera.GetZoom();
    viewport->FrameScreenRect(c.c1, c.c2, true);
    EXPECT_EQ(camera.GetViewMatrix(), view);
    EXPECT_EQ(camera.GetZoom(), zoom);
    // The call asked for the planes to be adjusted, so the near plane still at its initial 1 shows
    // that the refusal covers the planes too.
    EXPECT_EQ(camera.GetNearPlane(), 1.0f);
  }
}

// ---------------------------------------------------------------------------------------------------
// Drawing

// A frame: the viewport's part of the window, cleared in its colour, its transforms, itself drawn
// as a render client, then the whole window again. Exec draws the same frame and keeps running.
TEST_F(ViewportGrob, AFrameDrawsTheViewportInItsPartOfTheWindow) {
  CViewport* viewport = MakeViewport();
  // Fractions of the 800 by 600 window: the left edge is 0.5 × 800 = 400, the top 0.25 × 600 =
  // 150, the width 400 and the height 0.75 × 600 = 450.
  viewport->SetViewportRect({0.5f, 0.25f}, 0.5f, 0.75f);
  viewport->SetClearColor({0.25f, 0.5f, 0.75f, 1.0f});
  auto* process = static_cast<Kelm::IKelmProcess*>(viewport->GetInterface(Kelm::IKelmProcess::iid));
  for (bool byExec : {false, true}) {
    SCOPED_TRACE(byExec ? "Exec" : "Render");
    render->calls.clear();
    if (byExec) {
      EXPECT_EQ(process->Exec(Kelm::CKelmExecutionContext{}), Kelm::IKelmProcess::eKeepRunning);
    } else {
      viewport->Render();
    }
    // The order is part of the check. The viewport's area is set before the clear and the
    // transforms before the draw, and the last call gives the whole window back to whatever draws
    // next.
    EXPECT_THAT(render->calls, ElementsAre("viewport 400 150 400 450 0 1", "clear 3 0.25 0.5 0.75 1 1 0", "world",
                                           "view", "projection", "draw", "viewport 0 0 800 600 0 1"));
    EXPECT_EQ(render->world, CTransformf::Identity());
    EXPECT_EQ(render->view, viewport->GetCamera()->GetViewMatrix());
    EXPECT_EQ(render->projection, viewport->GetCamera()->GetProjectionMatrix());
    EXPECT_EQ(render->drawnClient, static_cast<Render::IRenderSystemClient*>(viewport));
  }
}

// The window's size is read live, at each frame.
TEST_F(ViewportGrob, AFrameFollowsTheWindowSize) {
  CViewport* viewport = MakeViewport();
  // Changed after the viewport was made, so a size remembered from construction or Init would
  // still show 800 by 600.
  Config().SetPropertyInt32("RenderSystem.iWidth", 1000);
  Config().SetPropertyInt32("RenderSystem.iHeight", 500);
  render->calls.clear();
  viewport->Render();
  // Asserted because front and back of an empty vector are undefined.
  ASSERT_FALSE(render->calls.empty());
  EXPECT_EQ(render->calls.front(), "viewport 0 0 1000 500 0 1");
  EXPECT_EQ(render->calls.back(), "viewport 0 0 1000 500 0 1");
}

// Sub-object 0 is the scene root with no transform of its own; an attached grob comes with its
// representation, placed by its orientation and position.
TEST_F(ViewportGrob, ItsSubObjectsAreTheSceneRootThenTheAttachedGrobs) {
  CViewport* viewport = MakeViewport();
  EXPECT_EQ(viewport->GetNumSubObjects(nullptr), 1u);
  Render::IRenderSystemClient* client = nullptr;
  CTransformf transform;
  // Filled with other values on purpose, so that the identity below shows that GetSubObject writes
  // the transform even when there is nothing to place.
  transform.translation = {9, 9, 9};
  viewport->GetSubObject(0, client, transform);
  EXPECT_EQ(client, viewport->GetSceneRoot()->GetInterface(Render::IRenderSystemClient::iid));
  EXPECT_EQ(transform, CTransformf::Identity());

  AutoPtr<Voxadel::IGrob> attached = kernel.CreateObject("Voxadel::CBaseGrob");
  AutoPtr<ISceneGraphNode> representation = NewNode();
  // The property has to exist before an object can be connected to it, and the grob is complete
  // before it is attached.
  attached->AddProperty("soRepresentation", "", "", 256, Voxadel::eObjectKindClass, kMode);
  attached->SetConnectedObject("soRepresentation", representation);
  // A quaternion holds half the angle: for 90 degrees about y the sine and cosine of 45 degrees
  // are both 0.70710677.
  const Math::CQuatf quarterTurn{0, 0.70710677f, 0, 0.70710677f};
  attached->AddProperty("qOrientation", "", quarterTurn, kMode);
  attached->AddProperty("p3Position", "", CPoint3f{1, 2, 3}, kMode);
  viewport->AddAttachedGrob(attached);
  EXPECT_EQ(viewport->GetNumAttachedGrobs(), 1u);
  EXPECT_EQ(viewport->GetAttachedGrob(0), attached.Get());
  EXPECT_EQ(viewport->GetNumSubObjects(nullptr), 2u);
  viewport->GetSubObject(1, client, transform);
  EXPECT_EQ(client, representation->GetInterface(Render::IRenderSystemClient::iid));
  ExpectNear(transform.basis, Math::RotationFromQuat(quarterTurn), 1e-6f);
  ExpectNear(transform.translation, CPoint3f{1, 2, 3}, 0.0f);
  viewport->RemoveAttachedGrob(attached);
  EXPECT_EQ(viewport->GetNumSubObjects(nullptr), 1u);
  // Index 1 is now past the end. The client still held the representation from the call before, so
  // null shows that it is overwritten and that the index raises no error.
  viewport->GetSubObject(1, client, transform);
  EXPECT_EQ(client, nullptr);
}

// While the zoom rectangle shows, the two sub-objects after the attached grobs are its fill, then its
// outline, however often and in whatever order they are asked for.
TEST_F(ViewportGrob, TheZoomRectanglesFillAndOutlineFollowTheAttachedGrobs) {
  CViewport* viewport = MakeViewport();
  AutoPtr<Voxadel::IGrob> attached = kernel.CreateObject("Voxadel::CBaseGrob");
  // The attached grob has no representation but still takes index 1. With the scene root at 0, the
  // fill is at 2 and the outline at 3.
  viewport->AddAttachedGrob(attached);
  Mirevo::ViewportEvent3D event;
  event.viewportSize = {800, 600};
  viewport->ShowZoomRectangle({-0.5f, 0.5f}, {0.5f, -0.5f}, event);
  ASSERT_EQ(viewport->GetNumSubObjects(nullptr), 4u);
  // Starts from a null client at each call, so a mesh found by one request cannot be taken for the
  // answer to the next. The cast also gives null for a client that is no such mesh.
  auto mesh = [&](ULong index) {
    Render::IRenderSystemClient* client = nullptr;
    CTransformf transform = CTransformf::Identity();
    viewport->GetSubObject(index, client, transform);
    return dynamic_cast<Mirevo::CSuperSimpleMesh*>(client);
  };
  // The outline comes first and both are repeated, so an answer that depended on the previous
  // request, such as filling one shared mesh in turn, would be found out.
  for (ULong index : {3u, 2u, 2u, 3u, 3u, 2u}) {
    SCOPED_TRACE(index);
    Mirevo::CSuperSimpleMesh* drawn = mesh(index);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetPrimitiveType(), index == 2 ? 4u : 2u);  // triangles, lines
    // Six indices make the two triangles of the fill, eight the four separate lines of the
    // outline.
    EXPECT_EQ(drawn->GetNumIndices(), index == 2 ? 6u : 8u);
  }
  viewport->HideZoomRectangle();
  EXPECT_EQ(viewport->GetNumSubObjects(nullptr), 2u);
}

// ---------------------------------------------------------------------------------------------------
// Saving

TEST_F(ViewportGrob, ASavedViewportReadsBackWithItsPropertiesAndSubGrobs) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("viewport-save-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  Core::CVirtualFileSystem& vfs = *kernel.GetVirtualFileSystem();
  // Given to both the mount and CreateFile, so that the file is created in the folder mounted
  // here.
  constexpr ULong kWritableFolder = 65583;
  vfs.MountFileSystem(kWritableFolder, folder.c_str(), "./");

  CViewport* viewport = MakeViewportWithLimits(Limits{});
  Voxadel::IGrob* grob = GrobOf(viewport);
  grob->SetInstanceName("SavedView");
  AutoPtr<Voxadel::IGrob> child = kernel.CreateObject("Voxadel::CBaseGrob");
  child->SetInstanceName("Marker");
  ContainerOf(grob)->AddSubGrob(child);
  {
    // The writer lives in a block of its own, so it is gone, with whatever it holds of the file,
    // before the reader opens it.
    Core::CSerializationManager writer;
    writer.SerializeBegin(vfs.CreateFile("Viewport.sav", 34, kWritableFolder, folder.c_str(), "./"),
                          Core::CSerializationManager::eModeXML, Core::CSerializationManager::eCheckTypes);
    SerializeHelper::SerializeObject(writer, AutoPtr<Voxadel::IGrob>(grob), "Viewport");
    writer.SerializeEnd();
  }
  Core::CSerializationManager reader;
  reader.UnserializeBegin(vfs.OpenFile("Viewport.sav", FileSystem::eFileRead));
  AutoPtr<Voxadel::IGrob> read(reader.Unserialize(nullptr));
  reader.UnserializeEnd();
  std::ifstream saved(folder / "Viewport.sav");
  // The extra parentheses around the first iterator keep the line from being read as the
  // declaration of a function.
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  EXPECT_THAT(text, HasSubstr("parent_version"));  // the grob's version, before its data

  ASSERT_NE(read, nullptr);
  CViewport* copy = ViewportOf(read);
  ASSERT_NE(copy, nullptr);
  // A new object and not the one that was saved, which is still alive at this point.
  EXPECT_NE(copy, viewport);
  EXPECT_EQ(read->GetInstanceName(), "SavedView");
  Long yawLimit = 0;
  EXPECT_TRUE(read->GetProperty("Camera.Limits.iYawLimit", yawLimit));
  // The property keeps the whole degrees of Limits{}, not the radians the viewport works with.
  EXPECT_EQ(yawLimit, 90);
  ASSERT_EQ(ContainerOf(read)->GetNumSubGrobs(), 1u);
  Voxadel::IGrob* readChild = ContainerOf(read)->GetSubGrob(0);
  EXPECT_EQ(readChild->GetInstanceName(), "Marker");
  EXPECT_EQ(readChild->GetParent(), ContainerOf(read));
  EXPECT_TRUE(readChild->IsInitialised());  // adopted through the grob manager
}

// ---------------------------------------------------------------------------------------------------
// The self-test

TEST_F(ViewportGrob, TheSelfTestIsFoundAmongTheRegressionTestsAndMakesTwoViewports) {
  AutoPtr<Core::CKernel::CImplIDIterator> tests = kernel.GetObjectsInCategory("RegressionTest");
  std::vector<ULong> found;
  // The iterator may be null when the category holds nothing. The loop then leaves found empty,
  // and the assertion below fails in the ordinary way.
  for (; tests != nullptr && !tests->End(); tests->Next()) found.push_back(tests->GetCurrentImplID());
  ASSERT_THAT(found, ::testing::Contains(983155u));

  AutoPtr<ICommon> made = kernel.CreateObject(ULong(983155));
  AutoPtr<IRegressionTest> test = made;
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(made->GetImplID(), 983155u);
  EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), "ViewportTest");
  EXPECT_STREQ(test->GetModuleName(), "Mirevo-Viewport");
  EXPECT_STREQ(test->GetTestName(), "ViewportTest");

  // A viewport made just to learn where the counter stands. If it is number 7, next is 8, the
  // self-test makes 8 and 9, and the count ends at 10, which is next + 2.
  const Long next = MakeViewport(nullptr, false)->GetNumber() + 1;
  EXPECT_EQ(ErrorOf([&] { test->Run(); }), "<no error>");
  EXPECT_EQ(Config().GetPropertyInt32("Mirevo.Viewports.iNumViewports"), next + 2);  // written by both
  for (Long number : {next, next + 1}) {
    const std::string key = "Mirevo.Viewports.IViewport" + std::to_string(number);
    EXPECT_FALSE(Config().ExistProperty(key.c_str())) << key;  // removed by each destruction
  }
}

// Nothing the kernel makes, or something that is no viewport, is a failure of the test.
TEST_F(ViewportGrob, TheSelfTestFailsWhenNoViewportCanBeMade) {
  // Made before the viewport's class is exchanged, so the replacement affects what Run creates and
  // not the test object itself.
  AutoPtr<IRegressionTest> test = kernel.CreateObject(ULong(983155));
  ASSERT_NE(test, nullptr);
  struct Case {
    const char* what;
    Core::ObjectFactory factory;
    const char* expected;
  } cases[] = {
      {"nothing made", [] { return static_cast<ICommon*>(nullptr); }, "made no viewport"},
      {"no viewport", [] { return static_cast<ICommon*>(static_cast<IBaseObject*>(new SceneGraphTesting::CTestBoxHull)); },
       "does not answer IViewport"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kernel.UnRegisterObject(CViewport::implID);
    // Registered under the same id and the same name, so Run gets this factory whichever of the
    // two it asks by.
    kernel.RegisterObject(CViewport::implID, "None", c.factory, "Mirevo::CViewport");
    EXPECT_THAT(ErrorOf([&] { test->Run(); }), HasSubstr(c.expected));
  }
  kernel.UnRegisterObject(CViewport::implID);
  // Puts the real class back, so that whatever uses this kernel afterwards makes viewports again.
  Core::RegisterClass<CViewport>(kernel);
}

}  // namespace
