// The root process of the section tool's run trees, never part of build/run. As the garment plug-in
// will use the tool: it loads the tools kernel from its shipped grob file, adds the GUI process with
// the tool panel's container under the window manager, loads the desk's viewport (Creation mode)
// beside it and builds the mold's sections in nodes of the viewport's scene (tests/sectiondesk/);
// then it connects the kernel's mold factory to the viewport, makes the section tool (found by
// name) active, gives it the container, the mold, its activation and a plane facing the camera,
// listens on its three slots and sets it to drag points (mode 2). F finalises the tool.
//
// It logs what the test waits on and checks: each mouse event the viewport has had; where each
// section's points project and where they are, and which of its segments wear the highlight
// colour, whenever that changes; what each section's node holds; the panel's widgets (in window
// pixels, disabled, visible), its texts and check button; the tool's range, shape, multiple
// sections flag and IsMultipleSectionEdit; the tool's slots with the points their records name,
// each followed by what the tool answers of its sections; the mold's dirty marks.
#include <cmath>
#include <map>
#include <memory>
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
#include "LineToolDeskLayout.h"
#include "Math/PointOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IMoldTool.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ISectionEditionTool.h"
#include "Mirevo/ITool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/ToolNotificationInfos.h"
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
using Mirevo::SceneTesting::StandIns::PressedKey;

constexpr ULong kGUIProcess = 60001;
constexpr Kelm::CPMExecEnv::TPriority kGUIPriority{40};
constexpr const char* kMouseSlots[] = {"VLeftDown", "VLeftUp", "VMouseMove"};
constexpr const char* kToolSlots[] = {"BeginUpdate", "Update", "FinishUpdate"};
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

// ==== The panel on screen ====
// Logs the tool's panel as the container holds it: whether it is there, each widget's place in
// window pixels and its state, the texts and the check button, whenever they changed.
class CPanelLog {
public:
  explicit CPanelLog(Voxadel::IGrobContainer* container) : m_container(container) {}

  void Log() {
    Voxadel::IGrob* panel = SubGrobNamed(m_container, kPanelName);
    LogWhenChanged(m_loggedPanel, std::string("panel in container ") + (panel != nullptr ? "1" : "0"));
    if (panel == nullptr) return;
    LogWidget(panel, kPanelName);
    auto* widgets = Interface<Voxadel::IGrobContainer>(panel);
    for (const char* name : {kDistanceSlider, kRangeText, kShapeSlider, kShapeText, kCheckButton}) {
      Voxadel::IGrob* widget = SubGrobNamed(widgets, name);
      if (widget == nullptr) continue;
      LogWidget(widget, name);
      if (Voxadel::IGrob* knob = SubGrobNamed(Interface<Voxadel::IGrobContainer>(widget), kKnob)) {
        LogWidget(knob, std::string(name) + "/" + kKnob);
      }
    }
    LogText(widgets, kRangeText);
    LogText(widgets, kShapeText);
    bool pressed = false;
    if (Voxadel::IGrob* check = SubGrobNamed(widgets, kCheckButton)) check->GetProperty("CheckButtonData.bPressed", pressed);
    LogWhenChanged(m_logged["check"], std::string("check pressed ") + (pressed ? "1" : "0"));
  }

private:
  // The sub-grob called `name` by its "sName" or its instance name, or null.
  static Voxadel::IGrob* SubGrobNamed(Voxadel::IGrobContainer* container, const std::string& name) {
    for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* child = container->GetSubGrob(i);
      std::string sName;
      if (child != nullptr && ((child->GetProperty("sName", sName) && sName == name) || child->GetInstanceName() == name))
        return child;
    }
    return nullptr;
  }

  // The grob's place: its own and those of the containers above it.
  static CPixelPoint PlaceOf(Voxadel::IGrob* grob) {
    Math::CPoint3f sum{0, 0, 0};
    for (Voxadel::IGrob* g = grob; g != nullptr; g = Interface<Voxadel::IGrob>(g->GetParent())) {
      Math::CPoint3f place{0, 0, 0};
      g->GetProperty("p3Position", place);
      sum = sum + place;
    }
    return {static_cast<int>(std::lround(sum.x)), static_cast<int>(std::lround(sum.y))};
  }

  // A text's size in its long properties, another grob's as a control or in its float ones.
  static CPixelPoint SizeOf(Voxadel::IGrob* grob) {
    Long width = 0, height = 0;
    if (grob->GetProperty("iWidth", width) && grob->GetProperty("iHeight", height))
      return {static_cast<int>(width), static_cast<int>(height)};
    float w = 0, h = 0;
    grob->GetProperty("ControlSize.fHScale", w);
    grob->GetProperty("ControlSize.fVScale", h);
    if (w <= 0 || h <= 0) {
      grob->GetProperty("fWidth", w);
      grob->GetProperty("fHeight", h);
    }
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
  }

  void LogWidget(Voxadel::IGrob* grob, const std::string& name) {
    CLoggedWidget widget{PlaceOf(grob), SizeOf(grob), false, false};
    grob->GetProperty("LocalState.bDisabled", widget.disabled);
    grob->GetProperty("LocalState.bVisible", widget.visible);
    LogWhenChanged(m_logged[name], WidgetLine(name, widget));
  }

  void LogText(Voxadel::IGrobContainer* widgets, const char* name) {
    std::string text = "(none)";
    if (Voxadel::IGrob* grob = SubGrobNamed(widgets, name)) grob->GetProperty("sText", text);
    LogWhenChanged(m_logged[std::string("text ") + name], std::string("text ") + name + " " + text);
  }

  Voxadel::IGrobContainer* m_container;  // the root's
  std::string m_loggedPanel;
  std::map<std::string, std::string> m_logged;
};

// ==== The section tool ====
// The tool set up as the garment plug-in will, listened to, logged and finalised on its key.
class CToolDesk {
public:
  CToolDesk(Mirevo::IToolsKernel* kernel, Core::INotifier* viewportNotifier, Voxadel::IGrobContainer* container,
            ViewportTesting::CTestMold* mold)
      : m_mold(mold), m_panelLog(container) {
    m_factory = kernel->GetToolFactory(kMoldFactory);
    if (m_factory == nullptr) Raise("the tools kernel has no mold factory");
    m_factory->Connect(viewportNotifier);
    m_tool = kernel->GetToolName(kMoldFactory, kMoldTools, kSectionTool);
    if (m_tool == nullptr) Raise(Format("the mold factory has no tool %s", kSectionTool));
    m_factory->SetActiveTool(m_tool);
    m_section = Interface<Mirevo::ISectionEditionTool>(m_tool);
    if (m_section == nullptr) Raise("the section tool answers no ISectionEditionTool");
    ListenToSlots();
    m_tool->SetGUIPanel(container);
    auto* moldTool = Interface<Mirevo::IMoldTool>(m_tool);
    moldTool->SetMold(mold);
    m_tool->ActivateTool();
    // The plane z = 0, where the sections lie, facing the camera.
    moldTool->SetCoordRefPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Interface<Mirevo::IToolAction>(m_tool)->SetMode(Mirevo::eToolModeSelectAndDrag);
    StandIn::Log("tool %s active", m_tool->GetToolName());
  }

  Render::IRenderSystemClient* Content() { return Interface<Render::IRenderSystemClient>(m_tool); }

  void OnKey(char key) {
    if (key != kFinaliseKey[0]) return;
    m_tool->FinalizeTool();
    StandIn::Log("tool finalised");
  }

  void Log() {
    m_panelLog.Log();
    LogWhenChanged(m_loggedValues, ToolValuesLine({m_section->GetRange(), m_section->GetShape(),
                                                   m_section->GetMultipleSections(), m_section->IsMultipleSectionEdit()}));
    for (; m_dirtyLogged < m_mold->dirtyCalls.size(); ++m_dirtyLogged)
      StandIn::Log("dirty %d", m_mold->dirtyCalls[m_dirtyLogged] ? 1 : 0);
  }

  void Stop() {
    for (ULong handle : m_slotHandles) Interface<Core::INotifier>(m_tool)->RemoveListener(handle);
    m_slotHandles.clear();
    m_slots.clear();
    m_factory->Disconnect();
  }

private:
  void ListenToSlots() {
    for (const char* slot : kToolSlots) {
      m_slots.push_back(Made<CHeard>([this, slot](Core::CNotificationInfo* info) { LogSlot(slot, info); }));
      m_slotHandles.push_back(Interface<Core::INotifier>(m_tool)->AddListener(slot, m_slots.back(), Core::INotifier::eDefaultPriority));
    }
  }

  void LogSlot(const char* slot, Core::CNotificationInfo* info) {
    if (info == nullptr || info->m_uiCID != Mirevo::CLinesEditionToolsNotificationInfo::CID) {
      StandIn::Log("slot %s foreign record", slot);
    } else {
      const auto& record = *static_cast<const Mirevo::CLinesEditionToolsNotificationInfo*>(info);
      StandIn::Log("%s", Mirevo::LineToolDeskTesting::SlotLine(slot, record.indices).c_str());
    }
    std::vector<std::uint32_t> sections;
    m_section->GetSections(sections);
    StandIn::Log("%s", EditLine(slot, m_section->IsMultipleSectionEdit(), sections, m_section->GetNumPressPoints()).c_str());
  }

  ViewportTesting::CTestMold* m_mold;           // the root's
  Mirevo::IToolsFactory* m_factory = nullptr;   // the kernel's
  Mirevo::ITool* m_tool = nullptr;              // the kernel's
  Mirevo::ISectionEditionTool* m_section = nullptr;
  CPanelLog m_panelLog;
  std::vector<AutoPtr<CHeard>> m_slots;
  std::vector<ULong> m_slotHandles;
  std::string m_loggedValues;
  std::size_t m_dirtyLogged = 0;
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
    m_tool = std::make_unique<CToolDesk>(m_toolsKernel, Interface<Core::INotifier>(m_grob), m_container, m_desk.mold);
    m_keys = Made<CHeard>([this](Core::CNotificationInfo* info) { OnKey(PressedKey(info)); });
    Interface<Core::INotifier>(&Kelm())->AddListener("KeybdMsg", m_keys, Core::INotifier::eDefaultPriority);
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
    m_keys = nullptr;
    m_afterMouse.clear();
    m_tool->Stop();
    m_tool.reset();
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

  void LogState() {
    m_sections->Log(m_frames, m_tool->Content());
    m_tool->Log();
  }

  void OnKey(char key) {
    if (key == 0) return;
    m_tool->OnKey(key);
    LogState();
  }

  AutoPtr<Mirevo::IToolsKernel> m_toolsKernel;
  AutoPtr<Voxadel::IGrobContainer> m_container;
  AutoPtr<Voxadel::IGrob> m_grob;
  Mirevo::IViewport* m_viewport = nullptr;  // the grob's
  CDeskMold m_desk;
  std::unique_ptr<CSectionLog> m_sections;
  std::unique_ptr<CToolDesk> m_tool;
  AutoPtr<CHeard> m_keys;
  std::vector<AutoPtr<CHeard>> m_afterMouse;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"SectionDeskRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CSectionDeskRoot>(kernel);
}
