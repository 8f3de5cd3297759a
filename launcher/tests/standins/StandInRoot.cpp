// Stands in for the application's root process (class 184754): adds the frame processes with the
// frame colour and the input process (StandInInputUser.h), sets the mouse cursor as the root
// process does, reports the window layer's mouse, keyboard and focus notifications and the input
// system's events, and ends the run when the
// test says: STANDIN_ROOT_QUIT_AT=N calls IKelm::Quit in frame N, STANDIN_ROOT_END_AT=N ends every
// other process and then itself in frame N, so that no process is left. STANDIN_ROOT_DRAW=1 draws
// two bars every frame with the effect "Dat/Shaders/SimpleBar.fx": a half-transparent red one at
// pixels 100 to 139 each way, an opaque 0xFF336699 one right of it at 150 to 189.
// STANDIN_ROOT_PROFILE=1 turns the profiler's statistics on and opens nested profile sections
// every frame: "Physics" holding "Collide" and "Solve", then "Render"; STANDIN_ROOT_PROFILE=2 opens
// 150 sections side by side instead, more rows than the overlay has bars. STANDIN_ROOT_CPU=1 adds the
// CPU display (class 4000). The GUI as the application starts it: STANDIN_ROOT_GUI_FILES names grob
// files ("Dat/A.Grob.qxx,Dat/B.Grob.qxx") that the grob manager loads under its default parent, and
// then STANDIN_ROOT_GUI=1 adds the GUI process (class 60001, priority 40); a GUI process that fails
// to start has the root log what is left of the GUI before the failure ends the run. Once the GUI
// process runs, the root logs the keys the window manager published, then loads the panel files
// of STANDIN_ROOT_GUI_CHILDREN through the window manager's load-a-child operation and those of
// STANDIN_ROOT_GUI_PANELS through the grob manager with the window manager as parent (a panel that
// fails is logged and the run goes on), and logs the GUI's scale and batch count whenever they
// change. STANDIN_ROOT_RESIZE_AT=N sets "RenderSystem.iWidth" and "RenderSystem.iHeight" to
// STANDIN_ROOT_RESIZE_WIDTH and STANDIN_ROOT_RESIZE_HEIGHT in frame N, as a change of settings does.
// STANDIN_ROOT_LOG=1 makes the root the kernel's logger from its start on: each line the engine
// logs goes to the stand-in log as "log <info|error|usage> <label>: <text>".
#include <cstdarg>
#include <cstring>
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ConfigSystem.h"
#include "ICommand.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/IResourceManager.h"
#include "Kelm/KelmNotifications.h"
#include "Kelm/ProcFrameClear.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "Logger.h"
#include "ModuleContract.h"
#include "Notifier.h"
#include "Platform/Window.h"
#include "Profiler.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemRasterizer.h"
#include "StandInInputUser.h"
#include "StandInLog.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/IWindowManager.h"

namespace {

using namespace Varnoth;
using Kelm::CPMExecEnv;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// Writes down every notification of the window layer's input slots.
class CNotificationLog : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "NotificationLog"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo* info) override {
    if (key == FastString("MouseMsg")) {
      auto* mouse = static_cast<Kelm::CMouseMsgNotificationInfo*>(info);
      StandIn::Log("MouseMsg %ld %ld %ld %g %lu", static_cast<long>(mouse->type), static_cast<long>(mouse->x),
                   static_cast<long>(mouse->y), mouse->wheel, static_cast<unsigned long>(mouse->keys));
    } else if (key == FastString("KeybdMsg")) {
      auto* keyboard = static_cast<Kelm::CKeybdMsgNotificationInfo*>(info);
      StandIn::Log("KeybdMsg %ld %d %lu", static_cast<long>(keyboard->type), keyboard->key,
                   static_cast<unsigned long>(keyboard->lParam & 0xFFFF));
    }
    return eContinue;
  }
};

// What the window layer runs on focus changes; the command that was there before (the input
// system's) hears it next.
class CFocusLog : public CObject<CBaseObject, ICommand> {
public:
  const char* GetName() override { return "FocusLog"; }
  void Exec(const char* line) override {
    StandIn::Log("%s (Kelm.bWndActive %d)", line, Config().GetPropertyBool("Kelm.bWndActive") ? 1 : 0);
    if (previous != nullptr) previous->Exec(line);
  }
  ICommand* previous = nullptr;
};

template <class T, class... Arguments>
AutoPtr<T> Make(Arguments&&... arguments) {
  AutoPtr<T> held(new T(std::forward<Arguments>(arguments)...));
  held->Release();
  return held;
}

// The engine's log lines as stand-in log lines; sections are left out.
class CLogLines : public CObject<CBaseObject, ILogger> {
public:
  const char* GetName() override { return "LogLines"; }
  void CreateSection(const char*, MsgType) override {}
  void EndSection(MsgType) override {}
  void Log(const char*, MsgType type, const char* label, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    Write(type, label, format, args);
    va_end(args);
  }
  void Log(MsgType type, const char* label, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    Write(type, label, format, args);
    va_end(args);
  }
  void Clear() override {}
  void ToForeground(void*) override {}

private:
  static void Write(MsgType type, const char* label, const char* format, va_list args) {
    char text[4096];
    std::vsnprintf(text, sizeof text, format, args);
    const char* kind = type == eMsgError ? "error" : type == eMsgUsage ? "usage" : "info";
    StandIn::Log("log %s %s: %s", kind, label != nullptr ? label : "", text);
  }
};

// The kernel's logger while the root lives: its code goes when the module is unloaded.
class CLogLinesScope {
public:
  void Install() {
    m_logger = Make<CLogLines>();
    Core::CKernel::GetInstance().SetLogger(m_logger);
  }
  ~CLogLinesScope() {
    if (m_logger != nullptr && Core::CKernel::GetInstance().GetLogger() == m_logger) {
      Core::CKernel::GetInstance().SetLogger(nullptr);
    }
  }

private:
  AutoPtr<CLogLines> m_logger;
};

// The frame colour by its bits: 0.21875, 0.308594, 0.480469, 1.
Math::CPoint4f FrameColour() {
  const std::uint32_t bits[] = {0x3E600000, 0x3E9E0008, 0x3EF60008, 0x3F800000};
  float values[4];
  std::memcpy(values, bits, sizeof values);
  return {values[0], values[1], values[2], values[3]};
}

AutoPtr<Kelm::IResource> LoadResource(const char* name, ULong system) {
  auto* manager = static_cast<Kelm::IResourceManager*>(
      Config().GetProperty("Kelm.resourceManager").GetInterface(Kelm::IResourceManager::iid));
  AutoPtr<Kelm::IResource> resource;
  manager->LoadResource(resource, name, system);
  return resource;
}

// Two quads of the 20-byte vertices (x, y, z, w, packed colour), rewritten every frame.
class CBars : public CObject<CBaseObject, Render::IRenderSystemClient> {
public:
  struct Vertex {
    float x, y, z, w;
    std::uint32_t argb;
  };

  explicit CBars(Render::IRenderSystem& render) : m_material(LoadResource("Dat/Shaders/SimpleBar.fx", 702)) {
    using namespace Render;
    render.CreateRenderBuffer(m_vertices, 8, {20, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageColor, 0, eFormatColor}}}, true,
                              true, false);
    render.CreateRenderBuffer(m_indices, 12, {2, {{eUsageIndex, 0, eFormatIndex16}}}, false, false, false);
    const std::uint16_t quads[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    std::memcpy(m_indices->Lock(0, 12), quads, sizeof quads);
    m_indices->Unlock();
    render.CreateMultiRenderBuffer(m_streams);
    m_streams->SetStreamCount(1);
    m_streams->SetStream(0, m_vertices, 0, 0);
    m_streams->Finish();
  }
  const char* GetName() override { return "Bars"; }
  Render::IMaterialResource* GetMaterial() override { return m_material; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return m_streams; }
  Render::IRenderBuffer* GetIndexBuffer() override { return m_indices; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, IRenderSystemClient*&, Math::CTransformf&) override {}
  void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override {
    // Edges at n - 0.5 lie on pixel edges.
    const Vertex bars[] = {{99.5f, 99.5f, 0, 1, 0x80FF0000},   {139.5f, 99.5f, 0, 1, 0x80FF0000},
                           {139.5f, 139.5f, 0, 1, 0x80FF0000}, {99.5f, 139.5f, 0, 1, 0x80FF0000},
                           {149.5f, 99.5f, 0, 1, 0xFF336699},  {189.5f, 99.5f, 0, 1, 0xFF336699},
                           {189.5f, 139.5f, 0, 1, 0xFF336699}, {149.5f, 139.5f, 0, 1, 0xFF336699}};
    std::memcpy(m_vertices->Lock(0, 8), bars, sizeof bars);
    m_vertices->Unlock();
    rasterizer->DrawIndexedPrimitive(Render::eTriangleList, 0, 0, 8, 0, 4);
  }

private:
  AutoPtr<Render::IMaterialResource> m_material;
  AutoPtr<Render::IRenderBuffer> m_vertices;
  AutoPtr<Render::IRenderBuffer> m_indices;
  AutoPtr<Render::IMultiRenderBuffer> m_streams;
};

// The GUI as the application starts it, after the frame processes: its grob files first, then its
// frame process, which finds the window manager that a file made or loads its own.
class CGUIStart {
public:
  static constexpr ULong kGUIProcess = 60001;
  static constexpr Kelm::CPMExecEnv::TPriority kGUIPriority = static_cast<Kelm::CPMExecEnv::TPriority>(40);

  void Start(Kelm::IKelm& kelm) {
    LoadFiles();
    if (StandIn::Setting("STANDIN_ROOT_GUI", 0) != 1) return;
    try {
      AutoPtr<Kelm::IKelmProcess> process = Core::CKernel::GetInstance().CreateObject(kGUIProcess);
      kelm.AddProcess(process, CPMExecEnv(0, kGUIPriority, 0));
    } catch (const Core::CException&) {
      StandIn::Log("GUI process failed; Wexel.WindowManager %s; %u grobs under the default parent",
                   Config().ExistProperty("Wexel.WindowManager") ? "published" : "missing",
                   static_cast<unsigned>(GrobManager().GetRootGrobContainer()->GetNumSubGrobs()));
      throw;
    }
    StandIn::Log("GUI process added");
    LogPublishedKeys();
    LoadPanels("STANDIN_ROOT_GUI_CHILDREN", "child", [](Voxadel::IGrob& windowManager, const char* file) {
      return windowManager.LoadChildInstance(file, "", 0);
    });
    LoadPanels("STANDIN_ROOT_GUI_PANELS", "panel", [](Voxadel::IGrob& windowManager, const char* file) {
      AutoPtr<Voxadel::IGrob> panel;
      GrobManager().LoadInstance(panel, windowManager.GetInstanceID(), file, "", 0);
      return panel->GetInstanceID();
    });
  }

  // Once a frame, before the GUI draws: what changed of its scale and of the last frame's batches.
  void LogChanges(long frame) {
    Wexel::IWindowManager* windowManager = WindowManager();
    if (windowManager == nullptr) return;
    float horizontal = 0;
    float vertical = 0;
    windowManager->GetScale(horizontal, vertical);
    if (horizontal != m_scale[0] || vertical != m_scale[1]) {
      m_scale[0] = horizontal;
      m_scale[1] = vertical;
      StandIn::Log("frame %ld: GUI scale %g %g", frame, static_cast<double>(horizontal), static_cast<double>(vertical));
    }
    if (!Config().ExistProperty("Wexel.Stats.batchCount")) return;
    const Long batches = Config().GetPropertyInt32("Wexel.Stats.batchCount");
    if (batches != m_batchCount) {
      m_batchCount = batches;
      StandIn::Log("frame %ld: GUI draw list of %ld", frame, static_cast<long>(batches));
    }
  }

private:
  // The window manager's keys: present ones by name, the base size with its values.
  static void LogPublishedKeys() {
    std::string keys = "GUI keys:";
    for (const char* key : {"Wexel.WindowManager", "Wexel.WindowManager.BaseWidth", "Wexel.WindowManager.BaseHeight",
                            "Wexel.Stats.batchCount"}) {
      if (!Config().ExistProperty(key)) continue;
      keys += std::string(" ") + key;
      if (std::strstr(key, ".Base") != nullptr) keys += "=" + std::to_string(Config().GetPropertyInt32(key));
    }
    StandIn::Log("%s", keys.c_str());
  }

  static Wexel::IWindowManager* WindowManager() {
    if (!Config().ExistProperty("Wexel.WindowManager")) return nullptr;
    return static_cast<Wexel::IWindowManager*>(
        Config().GetProperty("Wexel.WindowManager").GetInterface(Wexel::IWindowManager::iid));
  }

  // Each file of the setting loaded under the window manager by `load`, which answers the panel's
  // instance id; a failure is logged with its error, and the run goes on.
  template <class Load>
  static void LoadPanels(const char* setting, const char* how, Load load) {
    Wexel::IWindowManager* windowManager = WindowManager();
    auto* grob = windowManager != nullptr
                     ? static_cast<Voxadel::IGrob*>(windowManager->GetInterface(Voxadel::IGrob::iid))
                     : nullptr;
    for (const std::string& file : FileList(setting)) {
      if (grob == nullptr) {
        StandIn::Log("%s %s: no window manager", how, file.c_str());
        continue;
      }
      try {
        const ULong id = load(*grob, file.c_str());
        StandIn::Log("%s %s as #%u; %u under the window manager", how, file.c_str(), static_cast<unsigned>(id),
                     SubGrobCount(*grob));
      } catch (const Core::CException& failure) {
        StandIn::Log("%s %s failed: %s; %u under the window manager", how, file.c_str(), failure.GetDescription(),
                     SubGrobCount(*grob));
      }
    }
  }

  static unsigned SubGrobCount(Voxadel::IGrob& grob) {
    auto* container = static_cast<Voxadel::IGrobContainer*>(grob.GetInterface(Voxadel::IGrobContainer::iid));
    return container != nullptr ? static_cast<unsigned>(container->GetNumSubGrobs()) : 0;
  }

  // The comma-separated files of an environment setting.
  static std::vector<std::string> FileList(const char* setting) {
    const char* files = std::getenv(setting);
    std::stringstream names(files != nullptr ? files : "");
    std::vector<std::string> list;
    for (std::string file; std::getline(names, file, ',');) list.push_back(file);
    return list;
  }

  static Voxadel::IGrobManager& GrobManager() {
    return *static_cast<Voxadel::IGrobManager*>(
        Config().GetProperty("Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid));
  }

  static void LoadFiles() {
    for (const std::string& file : FileList("STANDIN_ROOT_GUI_FILES")) {
      Voxadel::IGrobManager& manager = GrobManager();
      AutoPtr<Voxadel::IGrob> grob;
      manager.LoadInstance(grob, manager.GetDefaultParent(), file.c_str(), "", 0);
      StandIn::Log("loaded %s as #%u", file.c_str(), static_cast<unsigned>(grob->GetInstanceID()));
    }
  }

  float m_scale[2] = {0, 0};
  Long m_batchCount = -1;
};

class CStandInRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CRoot";

  const char* GetName() override { return "StandInRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    if (StandIn::Setting("STANDIN_ROOT_LOG", 0) == 1) m_logLines.Install();
    m_kelm = static_cast<Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid));
    auto clear = Make<Kelm::CProcFrameClear>();
    clear->SetColor(FrameColour());
    m_kelm->AddProcess(clear, CPMExecEnv(0, CPMExecEnv::HighPriority, 0));
    m_swap = m_kelm->AddProcess(Make<Kelm::CProcFrameSwapBuffers>(), CPMExecEnv(0, CPMExecEnv::LowPriority, 0));
    auto* notifier = static_cast<Core::INotifier*>(Config().GetProperty("Kelm.kelm").GetInterface(Core::INotifier::iid));
    for (const char* slot : {"MouseMsg", "KeybdMsg"}) {
      notifier->AddListener(slot, m_notifications, Core::INotifier::eDefaultPriority);
    }
    m_inputProcess = m_input.Start(*m_kelm);
    m_focus->previous = static_cast<ICommand*>(Config().GetProperty("Kelm.OnFocus").GetInterface(ICommand::iid));
    Config().SetPropertyObject("Kelm.OnFocus", static_cast<ICommand*>(m_focus));
    m_render = static_cast<Render::IRenderSystem*>(Config().GetProperty("Kelm.renderSystem").GetInterface(Render::IRenderSystem::iid));
    AutoPtr<Kelm::IResource> cursor = LoadResource("Dat/Textures/Cursor.tga", 700);
    if (cursor != nullptr) m_render->SetCursor(13, 11, cursor);
    if (StandIn::Setting("STANDIN_ROOT_DRAW", 0) == 1) m_bars = Make<CBars>(*m_render);
    StandIn::Log("grob manager %s", Config().ExistProperty("Kelm.grobManager") ? "published" : "missing");
    if (StandIn::Setting("STANDIN_ROOT_PROFILE", 0) >= 1) ShowProfilerStats();
    if (StandIn::Setting("STANDIN_ROOT_CPU", 0) == 1) {
      m_kelm->AddProcess(AutoPtr<Kelm::IKelmProcess>(Core::CKernel::GetInstance().CreateObject(ULong{4000})),
                         CPMExecEnv(0, CPMExecEnv::BelowNormalPriority, 0));
    }
    m_gui.Start(*m_kelm);
    StandIn::Log("root started; cursor %s", cursor != nullptr ? "set" : "missing");
    // The window as the render system sized it.
    int width = 0;
    int height = 0;
    Varnoth::Platform::GetAppWindowClientSize(Config().GetProperty("Kelm.hWnd").GetValue<void*>(), width, height);
    StandIn::Log("window %dx%d", width, height);
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext& context) override {
    m_input.Pop(context.uiTimeMs);
    ++m_frames;
    if (m_bars != nullptr) m_render->RenderClient(m_bars, nullptr, 1);
    if (m_profile) OpenProfileSections(StandIn::Setting("STANDIN_ROOT_PROFILE", 0) == 2);
    if (m_frames == 1) {
      StandIn::Log("frames run; title %s", Config().ExistProperty("Kelm.sWindowName")
                                               ? Config().GetPropertyString("Kelm.sWindowName").c_str()
                                               : "Demo");
    }
    if (m_frames == StandIn::Setting("STANDIN_ROOT_RESIZE_AT", 0)) Resize();
    m_gui.LogChanges(m_frames);
    if (m_frames == StandIn::Setting("STANDIN_ROOT_QUIT_AT", 0)) m_kelm->Quit();
    if (m_frames == StandIn::Setting("STANDIN_ROOT_END_AT", 0)) {
      const Long own = m_kelm->GetProcessID(this);
      for (Long id = 1; id <= std::max({own, m_swap, m_inputProcess}); ++id) {
        if (id != own) m_kelm->KillProcess(id);
      }
      return eEndProcess;
    }
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    StandIn::Log("root shut down");
    m_bars = nullptr;
    m_input.Stop();
    Config().SetPropertyObject("Kelm.OnFocus", m_focus->previous);
  }

private:
  // The render system takes the new size at the frame's present.
  void Resize() {
    const long width = StandIn::Setting("STANDIN_ROOT_RESIZE_WIDTH", 1024);
    const long height = StandIn::Setting("STANDIN_ROOT_RESIZE_HEIGHT", 768);
    Config().SetPropertyInt32("RenderSystem.iWidth", static_cast<Long>(width));
    Config().SetPropertyInt32("RenderSystem.iHeight", static_cast<Long>(height));
    StandIn::Log("frame %ld: resized to %ldx%ld", m_frames, width, height);
  }

  void ShowProfilerStats() {
    m_profile = true;
    const char* key = "Kelm.Profiler.bShowProfilerStats";
    if (Config().ExistProperty(key)) Config().SetPropertyBool(key, true);
    else Config().AddPropertyBool(key, true);
  }

  // Names are told apart by address: literals only.
  static void OpenProfileSections(bool many) {
    Core::CProfileManager& profiler = *Core::CKernel::GetInstance().GetProfileManager();
    if (many) {
      // Kept for the whole run: the profiler tells sections apart by the names' addresses.
      static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int i = 0; i < 150; ++i) made.push_back("Section" + std::to_string(i));
        return made;
      }();
      for (const std::string& name : names) {
        profiler.StartProfile(name.c_str());
        profiler.StopProfile();
      }
      return;
    }
    profiler.StartProfile("Physics");
    profiler.StartProfile("Collide");
    profiler.StopProfile();
    profiler.StartProfile("Solve");
    profiler.StopProfile();
    profiler.StopProfile();
    profiler.StartProfile("Render");
    profiler.StopProfile();
  }

  CLogLinesScope m_logLines;  // first made, last gone
  bool m_profile = false;
  Kelm::IKelm* m_kelm = nullptr;
  Render::IRenderSystem* m_render = nullptr;  // no reference: it outlives every process
  AutoPtr<CBars> m_bars;
  Long m_swap = 0;
  Long m_inputProcess = 0;
  StandIn::CInputUser m_input;
  CGUIStart m_gui;
  long m_frames = 0;
  AutoPtr<CNotificationLog> m_notifications = Make<CNotificationLog>();
  AutoPtr<CFocusLog> m_focus = Make<CFocusLog>();
};

StandIn::UnloadReport g_unload{"StandInRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CStandInRoot>(kernel);
}
