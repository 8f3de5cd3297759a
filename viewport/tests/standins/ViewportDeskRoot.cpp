// The root process of the viewport's desk run trees, never part of build/run: it loads the tools
// kernel from its shipped grob file as the root process does, loads a viewport fixture through the
// grob manager, places its viewports side by side and adds each as a process (priority 45); under
// the scene root of a single viewport it builds the desk scene (a pair shows only its clear
// colours). It logs what the test waits on and checks: the viewports it found, the cursors they ask
// for, the selection as it changes, the focus and events the cubes receive, the 3D events published
// on "VLeftDown", "VLeftUp" and "VMouseMove", whatever reaches a "MouseMsg" listener below the
// viewports, the collider's face for each press, and for the pixels the test named (PickPixels.txt)
// the collider's face along the viewport's ray in a named frame.
//
// Settings: VIEWPORT_DESK_FIXTURE=pair loads two viewports (else one); VIEWPORT_DESK_MODE sets the
// viewports' mode; VIEWPORT_DESK_REPORT_AT names the frame of the pixel report;
// VIEWPORT_DESK_SELFTEST=1 runs the library's self-test once everything stands.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DeskLayout.h"
#include "DeskLog.h"
#include "DeskScene.h"
#include "ErrorHandler.h"
#include "FireCollider.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "PickReport.h"
#include "Mirevo/HitTestInfo.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/ViewportCamera.h"
#include "RegressionTest.h"
#include "GrobStandIn.h"
#include "SceneStandIn.h"
#include "SlotProbe.h"
#include "StandInLog.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::DeskTesting;
using Mirevo::SceneTesting::StandIns::Config;
using Mirevo::SceneTesting::StandIns::GrobManager;
using Mirevo::SceneTesting::StandIns::LoadShippedToolsKernel;
using Mirevo::SceneTesting::StandIns::LoadMaterial;
using Mirevo::SceneTesting::StandIns::Made;

constexpr ULong kViewportTest = 983155;
constexpr Kelm::CPMExecEnv::TPriority kViewportPriority{45};
constexpr ULong kBelowViewports = 100;
constexpr char kVertexColourEffect[] = "Dat/Shaders/VertexColor.fx";
constexpr char kViewportCount[] = "Mirevo.Viewports.iNumViewports";
constexpr char kToolsKernelKey[] = "Mirevo.Tools.mirevoToolsKernel";

// The object's interface I, no reference added; null when it has none.
template <class I>
I* As(ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

Kelm::IKelm& Kelm() { return *static_cast<Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid)); }

std::string GrobName(Voxadel::IGrob* grob) {
  std::string name;
  grob->GetProperty("sName", name);
  return name;
}

// The viewports of a loaded tree, in file order.
void FindViewports(Voxadel::IGrob* grob, std::vector<AutoPtr<Voxadel::IGrob>>& found) {
  if (As<Mirevo::IViewport>(grob) != nullptr) found.emplace_back(grob);
  Voxadel::IGrobContainer* container = As<Voxadel::IGrobContainer>(grob);
  if (container == nullptr) return;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) FindViewports(container->GetSubGrob(i), found);
}

// Stands for the tools kernel before the viewports: it writes down each cursor they ask for and
// passes every call on to the kernel, whose registry sets the cursor drawn.
class CCursorWatch : public CObject<CBaseObject, Mirevo::IToolsKernel> {
public:
  explicit CCursorWatch(Mirevo::IToolsKernel* kernel) : m_kernel(kernel) {}
  const char* GetName() override { return "CursorWatch"; }

  void InitKernel() override { m_kernel->InitKernel(); }
  void ShutdownKernel() override { m_kernel->ShutdownKernel(); }
  ULong GetNumFactories() override { return m_kernel->GetNumFactories(); }
  ULong GetNumToolInFactory(const char* factoryID) override { return m_kernel->GetNumToolInFactory(factoryID); }
  ULong GetNumToolInFactoryWithID(const char* factoryID, const char* toolsID) override {
    return m_kernel->GetNumToolInFactoryWithID(factoryID, toolsID);
  }
  Mirevo::IToolsFactory* GetToolFactory(const char* factoryID) override { return m_kernel->GetToolFactory(factoryID); }
  const char* GetToolFactoryID(ULong index) override { return m_kernel->GetToolFactoryID(index); }
  Mirevo::ITool* GetTool(const char* factoryID, ULong index) override { return m_kernel->GetTool(factoryID, index); }
  Mirevo::ITool* GetToolID(const char* factoryID, const char* toolsID, ULong index) override {
    return m_kernel->GetToolID(factoryID, toolsID, index);
  }
  Mirevo::ITool* GetToolName(const char* factoryID, const char* toolsID, const char* toolName) override {
    return m_kernel->GetToolName(factoryID, toolsID, toolName);
  }
  void RegisterCursor(const char* imageFile, const char* cursorName, ULong hotSpotX, ULong hotSpotY) override {
    m_kernel->RegisterCursor(imageFile, cursorName, hotSpotX, hotSpotY);
  }
  void SetCursor(const char* cursorName) override {
    cursors.emplace_back(cursorName != nullptr ? cursorName : "");
    m_kernel->SetCursor(cursorName);
  }
  void SetCursor(ULong cursorIndex) override { m_kernel->SetCursor(cursorIndex); }

  std::vector<std::string> cursors;  // every name asked for, in order

private:
  Mirevo::IToolsKernel* m_kernel;  // a child of the root container, which outlives the viewports' frames
};

// One viewport of the fixture with the scene built under its root and the probes on its slots.
struct CDeskView {
  std::string name;
  AutoPtr<Voxadel::IGrob> grob;
  AutoPtr<Mirevo::IViewport> viewport;
  CDeskScene scene;
  std::vector<AutoPtr<CSlotProbe>> probes;
  std::string selection;
};

class CViewportDeskRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CViewportDeskRoot";

  const char* GetName() override { return "ViewportDeskRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    LoadToolsKernel();
    Kelm().AddProcess(Made<Kelm::CProcFrameSwapBuffers>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::LowPriority, 0));
    LoadFixture();
    m_lowMouse = Made<CSlotProbe>(As<Core::INotifier>(&Kelm()), "MouseMsg", kBelowViewports, "low mouse");
    if (m_views.size() == 1) {
      m_fireCollider = Made<CFireCollider>(m_views.front().viewport->GetSceneRoot());
      AutoPtr<Mirevo::IViewportEventListener>(m_views.front().viewport)->AddEventListener(m_fireCollider);
    }
    if (StandIn::Setting("VIEWPORT_DESK_SELFTEST", 0) == 1) RunSelfTest();
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    if (++m_frames == 1) {
      StandIn::Log("frames run; title %s", Config().ExistProperty("Kelm.sWindowName")
                                               ? Config().GetPropertyString("Kelm.sWindowName").c_str()
                                               : "Demo");
    }
    for (CDeskView& view : m_views) LogSelection(view);
    LogCursors();
    if (m_frames == StandIn::Setting("VIEWPORT_DESK_REPORT_AT", 0)) ReportPixels();
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    if (m_fireCollider != nullptr) {
      AutoPtr<Mirevo::IViewportEventListener>(m_views.front().viewport)->RemoveEventListener(m_fireCollider);
    }
    m_fireCollider = nullptr;
    m_lowMouse = nullptr;
    m_views.clear();
    StandIn::Log("desk shut down");
  }

private:
  // As the root process does: under the root container as "ToolsKernel", then the arrow. The
  // viewports made later find the watch under the kernel's key; the configuration keeps it.
  void LoadToolsKernel() {
    AutoPtr<CCursorWatch> watch = Made<CCursorWatch>(LoadShippedToolsKernel());
    m_cursorWatch = watch;
    Config().RemoveProperty(kToolsKernelKey);
    Config().AddPropertyObject(kToolsKernelKey, static_cast<Mirevo::IToolsKernel*>(watch.Get()));
  }

  void LoadFixture() {
    const char* which = std::getenv("VIEWPORT_DESK_FIXTURE");
    const bool pair = which != nullptr && std::string(which) == "pair";
    AutoPtr<Voxadel::IGrob> loaded;
    GrobManager().LoadInstance(loaded, GrobManager().GetDefaultParent(), pair ? kPairFixture : kSingleFixture, "", 0);
    std::vector<AutoPtr<Voxadel::IGrob>> grobs;
    FindViewports(loaded, grobs);
    if (grobs.empty()) Raise("the fixture holds no viewport");
    AutoPtr<Render::IMaterialResource> material = LoadMaterial(kVertexColourEffect);
    for (std::size_t i = 0; i < grobs.size(); ++i) m_views.push_back(MakeView(grobs[i], i, grobs.size(), material));
  }

  CDeskView MakeView(Voxadel::IGrob* grob, std::size_t index, std::size_t count, Render::IMaterialResource* material) {
    CDeskView view{GrobName(grob), grob, As<Mirevo::IViewport>(grob), {}, {}, {}};
    const float width = 1.0f / static_cast<float>(count);
    view.viewport->SetViewportRect({width * static_cast<float>(index), 0}, width, 1);
    if (const long mode = StandIn::Setting("VIEWPORT_DESK_MODE", -1); mode >= 0) {
      view.viewport->SetViewportMode(static_cast<Mirevo::ViewportMode>(mode));
    }
    Kelm().AddProcess(As<Kelm::IKelmProcess>(grob), Kelm::CPMExecEnv(0, kViewportPriority, 0));
    // Side by side, the viewports show their clear colours only.
    if (count == 1) view.scene = BuildDeskScene(view.viewport->GetSceneRoot(), material);
    Core::INotifier* notifier = As<Core::INotifier>(grob);
    for (const char* slot : {"VLeftDown", "VLeftUp", "VMouseMove"}) {
      view.probes.push_back(Made<CSlotProbe>(notifier, slot, Core::INotifier::eDefaultPriority,
                                             "notified " + view.name + " " + slot));
    }
    const Mirevo::CViewportCamera& camera = *view.viewport->GetCamera();
    StandIn::Log("viewport %s mode %d rect %zu of %zu camera %s", view.name.c_str(),
                 static_cast<int>(view.viewport->GetViewportMode()), index, count,
                 camera.GetProjectionType() == Math::Conic ? "perspective" : "orthographic");
    return view;
  }

  // The cursors the viewports asked the tools kernel for since the last frame.
  void LogCursors() {
    for (; m_cursorsLogged < m_cursorWatch->cursors.size(); ++m_cursorsLogged) {
      StandIn::Log("cursor %s in frame %ld", m_cursorWatch->cursors[m_cursorsLogged].c_str(), m_frames);
    }
  }

  void LogSelection(CDeskView& view) {
    std::vector<std::string> labels;
    for (const Mirevo::CHitTestInfo& hit : *view.viewport->GetSelection()) labels.push_back(view.scene.LabelOf(hit.object.Get()));
    const std::string line = view.name + " " + SelectionLine(labels);
    if (line == view.selection) return;
    view.selection = line;
    StandIn::Log("%s in frame %ld", line.c_str(), m_frames);
  }

  // For each pixel the test named: the collider's face along the viewport's ray through it, in the
  // scene as it stands now.
  void ReportPixels() {
    CDeskView& view = m_views.front();
    std::ifstream file(Mirevo::PickingTesting::kPixelsFile);
    for (const Mirevo::PickingTesting::CPixel& pixel : Mirevo::PickingTesting::ReadPixels(file)) {
      Math::CPoint3f origin, direction;
      view.viewport->GetCamera()->CalcPixelRay(Mirevo::SceneTesting::ScreenOfPixel(ViewportPixels(), static_cast<float>(pixel.x),
                                                                                   static_cast<float>(pixel.y)),
                                               origin, direction);
      const std::optional<ULong> face = ColliderFace(view.viewport->GetSceneRoot(), origin, direction);
      StandIn::Log("pixel %d %d face %s in frame %ld", pixel.x, pixel.y, face ? std::to_string(*face).c_str() : "none",
                   m_frames);
    }
    StandIn::Log("reported in frame %ld", m_frames);
  }

  // As the self-test tool runs a test: found in its category, made by class id, asked for the
  // test interface, run.
  void RunSelfTest() {
    Core::CKernel& kernel = Core::CKernel::GetInstance();
    bool listed = false;
    for (AutoPtr<Core::CKernel::CImplIDIterator> ids = kernel.GetObjectsInCategory(IRegressionTest::category); !ids->End();
         ids->Next()) {
      listed = listed || ids->GetCurrentImplID() == kViewportTest;
    }
    StandIn::Log("selftest listed %s", listed ? "yes" : "no");
    AutoPtr<ICommon> made = kernel.CreateObject(kViewportTest);
    AutoPtr<IRegressionTest> test(made);
    if (test == nullptr) {
      StandIn::Log("selftest not a regression test");
      return;
    }
    const Long before = Config().GetPropertyInt32(kViewportCount);
    try {
      test->Run();
      StandIn::Log("selftest %s %s passed", test->GetModuleName(), test->GetTestName());
    } catch (const Core::CException& e) {
      StandIn::Log("selftest failed: %s", e.GetDescription());
    }
    const Long after = Config().GetPropertyInt32(kViewportCount);
    StandIn::Log("selftest count %ld to %ld", static_cast<long>(before), static_cast<long>(after));
    for (Long number = 1; number < after; ++number) {
      const std::string key = "Mirevo.Viewports.IViewport" + std::to_string(number);
      StandIn::Log("selftest key %s %s", key.c_str(), Config().ExistProperty(key.c_str()) ? "present" : "absent");
    }
  }

  // Held by the configuration, which outlives the viewports that use it.
  CCursorWatch* m_cursorWatch = nullptr;
  std::size_t m_cursorsLogged = 0;
  std::vector<CDeskView> m_views;
  AutoPtr<CSlotProbe> m_lowMouse;
  AutoPtr<CFireCollider> m_fireCollider;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"ViewportDeskRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CViewportDeskRoot>(kernel);
}
