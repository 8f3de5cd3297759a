// The root process of the viewport panel's run trees, never part of build/run. It starts what the
// application's root starts for the viewport's panels: it loads the tools kernel from its shipped
// file, adds the GUI process (priority 40) and loads two panels under the window manager (see
// tests/panel/PanelLayout.h): the shipped viewport panel, whose viewport is on the GUI road, and a
// main view panel whose viewport is added as a process (priority 45) with its rectangle set to the
// panel's, on the viewport road. Each viewport shows the desk scene, with its bounds for framing.
//
// It logs what the tests wait on: every 3D event each viewport processes ("event <view> ..."), what
// its slots publish ("notified <view> <slot> ..."), each view's modes, orbit angles and camera when
// they change, the GUI's mouse capture and the panel's place.
//
// Settings: VIEWPORT_PANEL_PLACED=above|below: on which side of the GUI event manager's listener the
// main view's viewport lies in memory (it is a CPlacedViewport, tests/panel/PlacedViewport.h);
// VIEWPORT_PANEL_WINDOW=
// <width>x<height> resizes the window at the first frame.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DeskScene.h"
#include "ErrorHandler.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/ProcFrameClear.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "Math/Camera.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/IViewportEventListener.h"
#include "ModuleContract.h"
#include "PanelLayout.h"
#include "PlacedViewport.h"
#include "SceneBounds.h"
#include "GrobStandIn.h"
#include "SceneStandIn.h"
#include "SlotProbe.h"
#include "StandInLog.h"
#include "ViewEventLog.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/GUIWorld.h"
#include "Wexel/IGUIEventManager.h"
#include "Wexel/IWindowManager.h"
#include "grob/Viewport.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::PanelTesting;
using Mirevo::DeskTesting::CDeskScene;
using Mirevo::DeskTesting::CSlotProbe;
using Mirevo::PanelTesting::CPlacedViewport;
using Mirevo::SceneTesting::StandIns::Config;
using Mirevo::SceneTesting::StandIns::GrobManager;
using Mirevo::SceneTesting::StandIns::LoadShippedToolsKernel;
using Mirevo::SceneTesting::StandIns::LoadMaterial;
using Mirevo::SceneTesting::StandIns::Made;

constexpr ULong kGUIProcess = 60001;
constexpr Kelm::CPMExecEnv::TPriority kGUIPriority{40};
constexpr Kelm::CPMExecEnv::TPriority kViewportPriority{45};
constexpr char kVertexColourEffect[] = "Dat/Shaders/VertexColor.fx";

template <class I>
I* As(ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

Kelm::IKelm& Kelm() { return *As<Kelm::IKelm>(Config().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid)); }

std::string GrobName(Voxadel::IGrob* grob) {
  std::string name;
  if (grob != nullptr) grob->GetProperty("sName", name);
  return name;
}

Mirevo::CViewport* FindViewport(Voxadel::IGrob* grob) {
  if (auto* viewport = As<Mirevo::IViewport>(grob)) return static_cast<Mirevo::CViewport*>(viewport);
  Voxadel::IGrobContainer* container = As<Voxadel::IGrobContainer>(grob);
  if (container == nullptr) return nullptr;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    if (Mirevo::CViewport* found = FindViewport(container->GetSubGrob(i))) return found;
  }
  return nullptr;
}

// One viewport with its scene, its probes and what was last logged of it.
struct CView {
  std::string name;
  AutoPtr<Voxadel::IGrob> grob;
  Mirevo::CViewport* viewport = nullptr;  // held by the grob
  CDeskScene scene;
  AutoPtr<Mirevo::PanelTesting::CViewEventLog> events;
  std::vector<AutoPtr<CSlotProbe>> probes;
  std::string state;
};

class CViewportPanelRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CViewportPanelRoot";

  const char* GetName() override { return "ViewportPanelRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    m_toolsKernel = LoadShippedToolsKernel();
    StandIn::Log("tools kernel %s", Config().ExistProperty("Mirevo.Tools.mirevoToolsKernel") ? "published" : "missing");
    Kelm().AddProcess(Made<Kelm::CProcFrameClear>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::HighPriority, 0));
    Kelm().AddProcess(Made<Kelm::CProcFrameSwapBuffers>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::LowPriority, 0));
    AutoPtr<ICommon> gui = Core::CKernel::GetInstance().CreateObject(kGUIProcess);
    Kelm().AddProcess(As<Kelm::IKelmProcess>(gui), Kelm::CPMExecEnv(0, kGUIPriority, 0));
    m_panel = LoadPanel(kViewportPanelFile);
    AddView(kPanelView, FindViewport(m_panel));
    AddView(kMainView, MainViewport());
    PlaceMainView();
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    if (++m_frames == 1) {
      StandIn::Log("frames run; title %s", Config().ExistProperty("Kelm.sWindowName")
                                               ? Config().GetPropertyString("Kelm.sWindowName").c_str()
                                               : "Demo");
      ResizeWhenAsked();
    }
    for (CView& view : m_views) LogViewState(view);
    LogCapture();
    LogPanelPlace();
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    for (CView& view : m_views) {
      if (view.viewport != nullptr) static_cast<Mirevo::IViewportEventListener*>(view.viewport)->RemoveEventListener(view.events);
    }
    m_views.clear();
    // As the application's root: what it published goes before the kernel does.
    Config().RemoveSubDomain("Mirevo");
    m_toolsKernel = nullptr;
    StandIn::Log("panels shut down");
  }

private:
  static Voxadel::IGrob* WindowManagerGrob() {
    return As<Voxadel::IGrob>(Config().GetProperty("Wexel.WindowManager").GetInterface(Wexel::IWindowManager::iid));
  }

  static AutoPtr<Voxadel::IGrob> LoadPanel(const char* file) {
    AutoPtr<Voxadel::IGrob> panel;
    GrobManager().LoadInstance(panel, WindowManagerGrob()->GetInstanceID(), file, "", 0);
    if (panel == nullptr) Raise("a panel file made no panel");
    StandIn::Log("panel %s loaded from %s", GrobName(panel).c_str(), file);
    return panel;
  }

  // The main view's viewport is placed on the asked side of the GUI event manager; the side is
  // logged.
  Mirevo::CViewport* MainViewport() {
    m_mainPanel = LoadPanel(kMainViewPanelFile);
    Mirevo::CViewport* viewport = FindViewport(m_mainPanel);
    if (viewport == nullptr) Raise("the main view panel holds no viewport");
    StandIn::Log("viewport placed %s the GUI", CPlacedViewport::PlacedAboveTheGUI(viewport) ? "above" : "below");
    return viewport;
  }

  // On the viewport road: a process of its own over the panel's rectangle.
  void PlaceMainView() {
    Mirevo::CViewport* viewport = m_views.back().viewport;
    const float width = static_cast<float>(kWindowWidth);
    const float height = static_cast<float>(kWindowHeight);
    viewport->SetViewportRect({static_cast<float>(kMainRect.x) / width, static_cast<float>(kMainRect.y) / height},
                              static_cast<float>(kMainRect.width) / width, static_cast<float>(kMainRect.height) / height);
    Kelm().AddProcess(static_cast<Kelm::IKelmProcess*>(viewport), Kelm::CPMExecEnv(0, kViewportPriority, 0));
  }

  void AddView(const char* name, Mirevo::CViewport* viewport) {
    if (viewport == nullptr) Raise("a panel holds no viewport");
    CView view{name, As<Voxadel::IGrob>(static_cast<Mirevo::IViewport*>(viewport)), viewport, {}, {}, {}, {}};
    if (m_material == nullptr) m_material = LoadMaterial(kVertexColourEffect);
    view.scene = Mirevo::DeskTesting::BuildDeskScene(viewport->GetSceneRoot(), m_material);
    Mirevo::PanelTesting::AddSceneBounds(viewport->GetSceneRoot());
    view.events = Made<Mirevo::PanelTesting::CViewEventLog>(name);
    static_cast<Mirevo::IViewportEventListener*>(viewport)->AddEventListener(view.events);
    Core::INotifier* notifier = As<Core::INotifier>(view.grob);
    for (const char* slot : {"VLeftDown", "VLeftUp", "VRightDown", "VRightUp"}) {
      view.probes.push_back(Made<CSlotProbe>(notifier, slot, Core::INotifier::eDefaultPriority,
                                             std::string("notified ") + name + " " + slot));
    }
    StandIn::Log("view %s is %s", name, GrobName(view.grob).c_str());
    m_views.push_back(std::move(view));
  }

  void ResizeWhenAsked() {
    const char* size = std::getenv("VIEWPORT_PANEL_WINDOW");
    int width = 0;
    int height = 0;
    if (size == nullptr || std::sscanf(size, "%dx%d", &width, &height) != 2) return;
    Config().SetPropertyInt32("RenderSystem.iWidth", width);
    Config().SetPropertyInt32("RenderSystem.iHeight", height);
    StandIn::Log("resized to %dx%d", width, height);
  }

  // Modes, orbit angles and the camera's place, window and zoom, when any of them changed.
  void LogViewState(CView& view) {
    Mirevo::CViewportCamera& camera = *view.viewport->GetCamera();
    const Math::CPoint3f position = camera.GetPosition();
    char line[320];
    std::snprintf(line, sizeof line,
                  "state %s mode %d secondary %d yaw %.4f pitch %.4f camera %.4f %.4f %.4f window %.4f %.4f %.4f %.4f zoom %.4f",
                  view.name.c_str(), static_cast<int>(view.viewport->GetViewportMode()),
                  static_cast<int>(view.viewport->GetSecondaryMode()),
                  static_cast<double>(view.viewport->GetNavigationYaw()),
                  static_cast<double>(view.viewport->GetNavigationPitch()), static_cast<double>(position.x),
                  static_cast<double>(position.y), static_cast<double>(position.z), static_cast<double>(camera.GetLeft()),
                  static_cast<double>(camera.GetRight()), static_cast<double>(camera.GetBottom()),
                  static_cast<double>(camera.GetTop()), static_cast<double>(camera.GetZoom()));
    if (view.state == line) return;
    view.state = line;
    StandIn::Log("%s in frame %ld", line, m_frames);
  }

  // The GUI event manager's mouse capture: the grob holding it (the window manager, which hands the
  // mouse on to the capturing widget), or none.
  void LogCapture() {
    Wexel::CGUIWorld* world = Wexel::CGUIWorld::GetGUIWorld();
    Voxadel::IGrob* holder = nullptr;
    const Long captured = world != nullptr && world->GetEventManager() != nullptr
                              ? world->GetEventManager()->GetCapture(holder)
                              : 0;
    const std::string line = "capture " + (captured != 0 && holder != nullptr ? GrobName(holder) : std::string("none"));
    if (line == m_capture) return;
    m_capture = line;
    StandIn::Log("%s in frame %ld", line.c_str(), m_frames);
  }

  // The panel's place, which its handle moves.
  void LogPanelPlace() {
    Math::CPoint3f place;
    m_panel->GetProperty("p3Position", place);
    char line[160];
    std::snprintf(line, sizeof line, "panel at %.1f %.1f", static_cast<double>(place.x), static_cast<double>(place.y));
    if (m_place != line) {
      m_place = line;
      StandIn::Log("%s in frame %ld", line, m_frames);
    }
  }

  AutoPtr<Mirevo::IToolsKernel> m_toolsKernel;
  AutoPtr<Render::IMaterialResource> m_material;
  AutoPtr<Voxadel::IGrob> m_panel;
  AutoPtr<Voxadel::IGrob> m_mainPanel;
  std::vector<CView> m_views;
  std::string m_capture;
  std::string m_place;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"ViewportPanelRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CViewportPanelRoot>(kernel);
  Varnoth::Core::RegisterClass<CPlacedViewport>(kernel);
}
