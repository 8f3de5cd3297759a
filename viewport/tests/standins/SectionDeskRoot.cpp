// The root process of the section tool's run trees, never part of build/run. As the garment plug-in
// will: it loads the tools kernel from its shipped grob file, adds the GUI process and loads the
// tool panel's container under the window manager, loads the desk's viewport (Creation mode) beside
// it and builds the mold's sections in nodes of the viewport's scene (tests/sectiondesk/).
//
// It logs what the test waits on and checks: each mouse event the viewport has had; where each
// section's points project and where they are, and which of its segments wear the highlight
// colour, whenever that changes; what each section's node holds.
#include <cmath>
#include <string>
#include <vector>

#include "DeskRootStandIn.h"
#include "ErrorHandler.h"
#include "GrobStandIn.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/ProcFrameClear.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/ViewportCamera.h"
#include "ModuleContract.h"
#include "Render/IRenderSystemClient.h"
#include "SceneStandIn.h"
#include "SceneViews.h"
#include "SectionDeskLayout.h"
#include "SectionDeskMold.h"
#include "StandInLog.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/IWindowManager.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::SectionDeskTesting;
using Mirevo::CurveDeskTesting::PixelsLine;
using Mirevo::SceneTesting::StandIns::CHeard;
using Mirevo::SceneTesting::StandIns::Config;
using Mirevo::SceneTesting::StandIns::GrobManager;
using Mirevo::SceneTesting::StandIns::Interface;
using Mirevo::SceneTesting::StandIns::Kelm;
using Mirevo::SceneTesting::StandIns::LoadDeskViewport;
using Mirevo::SceneTesting::StandIns::LoadShippedToolsKernel;
using Mirevo::SceneTesting::StandIns::LogFramesRun;
using Mirevo::SceneTesting::StandIns::Made;

constexpr ULong kGUIProcess = 60001;
constexpr Kelm::CPMExecEnv::TPriority kGUIPriority{40};
constexpr ULong kHighlightColour = 0xffff58ff;
constexpr const char* kMouseSlots[] = {"VLeftDown", "VLeftUp", "VMouseMove"};
// After the factory has passed each mouse event to the tool.
constexpr auto kAfterTheFactory = static_cast<Core::INotifier::ListenerPriority>(100);

void LogWhenChanged(std::string& logged, const std::string& line) {
  if (line == logged) return;
  logged = line;
  StandIn::Log("%s", line.c_str());
}

Voxadel::IGrob* WindowManagerGrob() {
  return Interface<Voxadel::IGrob>(Config().GetProperty("Wexel.WindowManager").GetInterface(Wexel::IWindowManager::iid));
}

// ==== The sections on screen ====
// Logs each section's points (where they project and where they are) and its highlighted segments
// whenever they changed, and what its node holds.
class CSectionLog {
public:
  CSectionLog(Mirevo::IViewport* viewport, const CDeskMold& desk) : m_viewport(viewport), m_desk(desk) {
    m_logged.resize(m_desk.nodes.size());
  }

  void Log(long frame, Render::IRenderSystemClient* tool) {
    for (std::size_t s = 0; s < m_desk.nodes.size(); ++s) LogSection(static_cast<int>(s), frame, tool);
  }

private:
  struct CLogged {
    std::vector<CPixelPoint> pixels;
    std::string world;
    std::string highlight;
    std::string content;
  };

  void LogSection(int s, long frame, Render::IRenderSystemClient* tool) {
    Mirevo::I3DCurve* line = m_desk.mold->sections[static_cast<std::size_t>(s)]->Line();
    std::vector<Math::CPoint3f> points;
    std::vector<CPixelPoint> pixels;
    std::vector<std::uint32_t> highlighted;
    for (ULong i = 0; i < line->GetNumPoints(); ++i) {
      points.push_back(line->GetPoint(i));
      pixels.push_back(PixelOf(points.back()));
      if (line->GetSegmentColor(i) == kHighlightColour) highlighted.push_back(i);
    }
    CLogged& logged = m_logged[static_cast<std::size_t>(s)];
    if (pixels != logged.pixels) {
      logged.pixels = pixels;
      StandIn::Log("%s", PixelsLine(PixelsName(s), pixels, frame).c_str());
    }
    LogWhenChanged(logged.world, WorldLine(s, points));
    LogWhenChanged(logged.highlight, HighlightLine(s, highlighted));
    Render::IRenderSystemClient* content = m_desk.nodes[static_cast<std::size_t>(s)]->GetContent();
    const char* holds = content == Interface<Render::IRenderSystemClient>(line) ? "line"
                        : content != nullptr && content == tool                 ? "tool"
                        : content == nullptr                                    ? "nothing"
                                                                                : "something else";
    LogWhenChanged(logged.content, "node " + std::to_string(s) + " holds " + holds);
  }

  // A world point on screen, through the viewport's own camera.
  CPixelPoint PixelOf(const Math::CPoint3f& world) {
    Math::CPoint2f screen;
    m_viewport->GetCamera()->GetProjectedPoint(world, screen);
    const Math::CPoint2f pixel = Mirevo::SceneTesting::PixelOfScreen(kViewportRect, screen);
    return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
  }

  Mirevo::IViewport* m_viewport;
  const CDeskMold& m_desk;
  std::vector<CLogged> m_logged;
};

// ==== The root ====
class CSectionDeskRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CSectionDeskRoot";

  const char* GetName() override { return "SectionDeskRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    m_toolsKernel = LoadShippedToolsKernel();
    StartFrame();
    AutoPtr<ICommon> gui = Core::CKernel::GetInstance().CreateObject(kGUIProcess);
    Kelm().AddProcess(Interface<Kelm::IKelmProcess>(gui), Kelm::CPMExecEnv(0, kGUIPriority, 0));
    m_container = LoadContainer();
    LoadViewport();
    m_desk = BuildDeskMold(*m_viewport);
    m_sections = std::make_unique<CSectionLog>(m_viewport, m_desk);
    for (const char* slot : kMouseSlots) {
      m_afterMouse.push_back(Made<CHeard>([this, slot](Core::CNotificationInfo*) {
        StandIn::Log("after %s", slot);
        LogState();
      }));
      Interface<Core::INotifier>(m_grob)->AddListener(slot, m_afterMouse.back(), kAfterTheFactory);
    }
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    if (++m_frames == 1) LogFramesRun();
    LogState();
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    m_afterMouse.clear();
    m_sections.reset();
    for (AutoPtr<Mirevo::ISceneGraphNode>& node : m_desk.nodes) node->SetContent(nullptr);
    m_desk = {};
    m_viewport = nullptr;
    m_grob = nullptr;
    m_container = nullptr;
    // As the application's root: what it published goes before the kernel does.
    Config().RemoveSubDomain("Mirevo");
    m_toolsKernel = nullptr;
    StandIn::Log("section desk shut down");
  }

private:
  // The frame cleared where neither the viewport nor the GUI draws, and shown after them.
  static void StartFrame() {
    AutoPtr<Kelm::CProcFrameClear> clear = Made<Kelm::CProcFrameClear>();
    clear->SetColor(kFrameClear);
    Kelm().AddProcess(clear, Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::HighPriority, 0));
    Kelm().AddProcess(Made<Kelm::CProcFrameSwapBuffers>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::LowPriority, 0));
  }

  static AutoPtr<Voxadel::IGrobContainer> LoadContainer() {
    AutoPtr<Voxadel::IGrob> loaded;
    GrobManager().LoadInstance(loaded, WindowManagerGrob()->GetInstanceID(), kContainerFile, "", 0);
    AutoPtr<Voxadel::IGrobContainer> container(Interface<Voxadel::IGrobContainer>(loaded));
    if (container == nullptr) Raise(Format("%s holds no container", kContainerFile));
    StandIn::Log("container loaded");
    return container;
  }

  void LoadViewport() {
    m_grob = LoadDeskViewport(Mirevo::eModeCreation, kViewportFixture);
    m_viewport = Interface<Mirevo::IViewport>(m_grob);
    const float width = static_cast<float>(Mirevo::DeskTesting::kWidth);
    const float height = static_cast<float>(Mirevo::DeskTesting::kHeight);
    m_viewport->SetViewportRect({static_cast<float>(kViewportRect.x) / width, static_cast<float>(kViewportRect.y) / height},
                                static_cast<float>(kViewportRect.width) / width,
                                static_cast<float>(kViewportRect.height) / height);
  }

  void LogState() { m_sections->Log(m_frames, nullptr); }

  AutoPtr<Mirevo::IToolsKernel> m_toolsKernel;
  AutoPtr<Voxadel::IGrobContainer> m_container;
  AutoPtr<Voxadel::IGrob> m_grob;
  Mirevo::IViewport* m_viewport = nullptr;  // the grob's
  CDeskMold m_desk;
  std::unique_ptr<CSectionLog> m_sections;
  std::vector<AutoPtr<CHeard>> m_afterMouse;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"SectionDeskRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CSectionDeskRoot>(kernel);
}
