// The root process of the hostile numbers' run tree, never part of build/run. It starts what the
// application's root starts for a GUI with viewports: the tools kernel, the GUI process and, under
// the window manager, the shipped viewport panel (its viewport on the GUI road) and the test's panel
// (tests/hostile/HostileInput.h) with a text grob, a text list it fills and a viewport it adds as a
// process of its own. From frame kFirstCaseFrame on it writes one hostile case a frame into the
// window's size and the places and sizes of all of them, logging "case <n> in frame <f>"; then it
// puts everything back ("restored in frame <f>") and logs the texts of the list's rows.
#include <cstdio>
#include <string>

#include "ErrorHandler.h"
#include "GrobStandIn.h"
#include "HostileInput.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/ProcFrameClear.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "Math/Point.h"
#include "ModuleContract.h"
#include "StandInLog.h"
#include "Wexel/IWindowManager.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::HostileTesting;
using Mirevo::SceneTesting::StandIns::Config;
using Mirevo::SceneTesting::StandIns::FindFirstViewport;
using Mirevo::SceneTesting::StandIns::GrobManager;
using Mirevo::SceneTesting::StandIns::Interface;
using Mirevo::SceneTesting::StandIns::LoadShippedToolsKernel;
using Mirevo::SceneTesting::StandIns::Made;
using Voxadel::IGrob;

constexpr ULong kGUIProcess = 60001;
constexpr Kelm::CPMExecEnv::TPriority kGUIPriority{40};
constexpr Kelm::CPMExecEnv::TPriority kViewportPriority{45};

Kelm::IKelm& TheKelm() { return *Interface<Kelm::IKelm>(Config().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid)); }

IGrob* WindowManagerGrob() {
  return Interface<IGrob>(Config().GetProperty("Wexel.WindowManager").GetInterface(Wexel::IWindowManager::iid));
}

AutoPtr<IGrob> LoadPanel(const char* file) {
  AutoPtr<IGrob> panel;
  GrobManager().LoadInstance(panel, WindowManagerGrob()->GetInstanceID(), file, "", 0);
  if (panel == nullptr) Raise(Format("%s made no panel", file));
  return panel;
}

// The sub-grob named `name` of `grob`; an error when there is none.
IGrob* Child(IGrob* grob, const char* name) {
  auto* container = Interface<Voxadel::IGrobContainer>(grob);
  for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
    if (container->GetSubGrob(i)->GetInstanceName() == name) return container->GetSubGrob(i);
  }
  Raise(Format("no grob %s", name));
}

// The window's size and what each grob holds, in one place.
struct CPlacing {
  int windowWidth, windowHeight;
  Math::CPoint3f text;
  Long textWidth, textHeight, textSize;
  Math::CPoint3f list;
  float listWidth, listHeight;
  Long shownRows, firstItem;
  float scrollValue;
  Math::CPoint3f viewportPanel;
  Math::CPoint2f viewLeftTop;  // the own viewport's rectangle, in fractions of the window
  float viewWidth, viewHeight;
};

CPlacing HostilePlacing(const CHostileCase& hostile) {
  const float f = hostile.real;
  const Long n = hostile.whole;
  return {hostile.windowWidth, hostile.windowHeight, {f, f, 0}, n, n, n, {f, -f, 0}, f, f, n, n, f, {-f, f, 0},
          {f, -f}, f, -f};
}

CPlacing RestingPlacing() {
  return {1024, 768, {kTextX, kTextY, 0}, 200, 20, 12, {kListX, kListY, 0}, kListWidth, kListHeight, 5, 0, 0.0f,
          {0, 0, 0}, {kViewX / 1024, kViewY / 768}, kViewWidth / 1024, kViewHeight / 768};
}

class CHostileInputRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CHostileInputRoot";

  const char* GetName() override { return "HostileInputRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    m_toolsKernel = LoadShippedToolsKernel();
    TheKelm().AddProcess(Made<Kelm::CProcFrameClear>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::HighPriority, 0));
    TheKelm().AddProcess(Made<Kelm::CProcFrameSwapBuffers>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::LowPriority, 0));
    AutoPtr<ICommon> gui = Core::CKernel::GetInstance().CreateObject(kGUIProcess);
    TheKelm().AddProcess(Interface<Kelm::IKelmProcess>(gui), Kelm::CPMExecEnv(0, kGUIPriority, 0));
    m_viewportPanel = LoadPanel(kViewportPanelFile);
    m_panel = LoadPanel(kPanelFile);
    m_text = Child(m_panel, "Label");
    m_list = Child(m_panel, "Names");
    m_scrollBar = Child(m_list, "VerticalScrollBar");
    m_viewport = Interface<Mirevo::IViewport>(FindFirstViewport(Child(m_panel, "View")));
    if (m_viewport == nullptr) Raise("the panel holds no viewport");
    TheKelm().AddProcess(Interface<Kelm::IKelmProcess>(m_viewport), Kelm::CPMExecEnv(0, kViewportPriority, 0));
    Place(RestingPlacing());
    FillList();
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    ++m_frames;
    const long index = m_frames - kFirstCaseFrame;
    if (index >= 0 && index < kCaseCount) {
      Place(HostilePlacing(kCases[index]));
      StandIn::Log("case %ld in frame %ld", index, m_frames);
    } else if (m_frames == kRestoredFrame) {
      Place(RestingPlacing());
      StandIn::Log("restored in frame %ld", m_frames);
    } else if (m_frames == kRestoredFrame + 2) {
      LogList();
    }
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    m_viewport = nullptr;
    m_list = m_text = m_scrollBar = nullptr;
    m_panel = nullptr;
    m_viewportPanel = nullptr;
    // As the application's root: what it published goes before the kernel does.
    Config().RemoveSubDomain("Mirevo");
    m_toolsKernel = nullptr;
    StandIn::Log("shut down");
  }

private:
  void FillList() {
    for (int i = 0; i < kListStrings; ++i) {
      AutoPtr<IGrob> named;
      GrobManager().CreateFromTemplate(named, 0, "DefaultText.grobtemplate.qxx", ("Name" + std::to_string(i)).c_str());
      m_list->Invoke("AddItemMsg", static_cast<Long>(named->GetInstanceID()));
    }
  }

  void Place(const CPlacing& placing) {
    Config().SetPropertyInt32("RenderSystem.iWidth", placing.windowWidth);
    Config().SetPropertyInt32("RenderSystem.iHeight", placing.windowHeight);
    m_text->SetProperty("p3Position", placing.text);
    m_text->SetProperty("iWidth", placing.textWidth);
    m_text->SetProperty("iHeight", placing.textHeight);
    m_text->SetProperty("iSize", placing.textSize);
    m_list->SetProperty("p3Position", placing.list);
    // The list counts its rows from its height when that changes; a script may write them after.
    m_list->SetProperty("ControlSize.fHScale", placing.listWidth);
    m_list->SetProperty("ControlSize.fVScale", placing.listHeight);
    m_list->SetProperty("TextListData.iNumShowItems", placing.shownRows);
    m_list->SetProperty("TextListData.iFirstItem", placing.firstItem);
    m_scrollBar->SetProperty("ScrollBarData.fValue", placing.scrollValue);
    m_viewportPanel->SetProperty("p3Position", placing.viewportPanel);
    m_viewport->SetViewportRect(placing.viewLeftTop, placing.viewWidth, placing.viewHeight);
  }

  // The texts of the list's rows, once it is put back.
  void LogList() {
    auto* rows = Interface<Voxadel::IGrobContainer>(m_list);
    std::string texts;
    for (ULong i = 0; rows != nullptr && i < rows->GetNumSubGrobs(); ++i) {
      IGrob* row = rows->GetSubGrob(i);
      if (row->GetInstanceName() != "TextItem") continue;
      std::string text;
      row->GetProperty("sText", text);
      texts += (texts.empty() ? "" : "|") + text;
    }
    StandIn::Log("list rows %s", texts.c_str());
  }

  AutoPtr<Mirevo::IToolsKernel> m_toolsKernel;
  AutoPtr<IGrob> m_viewportPanel;
  AutoPtr<IGrob> m_panel;
  IGrob* m_text = nullptr;     // held by the panel
  IGrob* m_list = nullptr;
  IGrob* m_scrollBar = nullptr;
  Mirevo::IViewport* m_viewport = nullptr;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"HostileInputRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CHostileInputRoot>(kernel);
}
