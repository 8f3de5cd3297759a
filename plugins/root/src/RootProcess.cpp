#include "RootProcess.h"

#include <cstdint>
#include <cstring>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "ICommand.h"
#include "Kelm/IKelm.h"
#include "Kelm/IResourceManager.h"
#include "Kelm/ProcFrameClear.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "Render/IRenderSystem.h"
#include "RootScript.h"
#include "Tactor/ITactor.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"

namespace Mirevo {

using namespace Varnoth;
using Kelm::CPMExecEnv;

namespace {

constexpr ULong kTextureSystem = 700;
constexpr Long kCursorHotSpotX = 13;
constexpr Long kCursorHotSpotY = 11;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// The interface of the object a property holds; a missing property or another object is an error.
template <class T>
T* Published(const char* key) {
  auto* found = static_cast<T*>(Config().GetProperty(key).GetInterface(T::iid));
  if (found == nullptr) Raise(Format("\"%s\" holds no object of interface %ld", key, static_cast<long>(T::iid)));
  return found;
}

// The frame colour, given by its bits: 0.21875, 0.308594, 0.480469, 1.
Math::CPoint4f FrameColour() {
  const std::uint32_t bits[] = {0x3E600000, 0x3E9E0008, 0x3EF60008, 0x3F800000};
  float values[4];
  std::memcpy(values, bits, sizeof values);
  return {values[0], values[1], values[2], values[3]};
}

// Scheduled every frame, no time window, no tag.
CPMExecEnv EveryFrame(CPMExecEnv::TPriority priority) { return CPMExecEnv(0, priority, 0); }

template <class T>
AutoPtr<T> MadeHere() {
  AutoPtr<T> made(new T);
  made->Release();
  return made;
}

}  // namespace

CRootProcess::~CRootProcess() {
  m_toolsKernel = nullptr;
  m_script = nullptr;
  m_inputProcess = nullptr;
}

void CRootProcess::Init(const CKelmExecutionContext&) {
  Kelm::IKelm& kelm = *Published<Kelm::IKelm>("Kelm.kelm");
  Kelm::IResourceManager& resources = *Published<Kelm::IResourceManager>("Kelm.resourceManager");
  Config().AddProperty("Mirevo.version", Long{257}, Core::CProperty::eNone);
  AddFrameProcesses(kelm);
  RunInputScript();
  AddInputProcess(kelm);
  Config().AddPropertyObject("Mirevo.rootProcess", static_cast<Kelm::IKelmProcess*>(this));
  m_shutDownAppSlot = CreateNotifySlot("ShutDownApp");
  m_hasShutDownAppSlot = true;
  LoadToolsKernel();
  ShowCursor(resources);
  SetUpScript(m_script);
}

// The process manager holds both frame processes; the root keeps neither.
void CRootProcess::AddFrameProcesses(Kelm::IKelm& kelm) {
  kelm.AddProcess(MadeHere<Kelm::CProcFrameSwapBuffers>(), EveryFrame(CPMExecEnv::LowPriority));
  AutoPtr<Kelm::CProcFrameClear> clear = MadeHere<Kelm::CProcFrameClear>();
  clear->SetColor(FrameColour());
  kelm.AddProcess(clear, EveryFrame(CPMExecEnv::HighPriority));
}

// The bindings take effect once the input system loads its mappings again.
void CRootProcess::RunInputScript() {
  Published<ICommand>("ExecScript")->Exec((std::string("ExecScript ") + kInputScript).c_str());
  Published<Tactor::ITactor>("Kelm.tactor")->LoadMappings();
}

void CRootProcess::AddInputProcess(Kelm::IKelm& kelm) {
  m_inputProcess = Core::CKernel::GetInstance().CreateObject(kInputProcessClass);
  kelm.AddProcess(m_inputProcess, EveryFrame(CPMExecEnv::HighPriority));
}

// A grob file that makes something other than a tools kernel is refused by name, rather than
// leaving the application without its cursors.
void CRootProcess::LoadToolsKernel() {
  auto& grobs = *Published<Voxadel::IGrobManager>("Kelm.grobManager");
  auto* rootContainer = grobs.GetRootGrobContainer();
  auto* parent = static_cast<Voxadel::IGrob*>(rootContainer->GetInterface(Voxadel::IGrob::iid));
  AutoPtr<Voxadel::IGrob> grob;
  grobs.LoadInstance(grob, parent->GetInstanceID(), kToolsKernelFile, "ToolsKernel", 0);
  m_toolsKernel = grob != nullptr ? static_cast<IToolsKernel*>(grob->GetInterface(IToolsKernel::iid)) : nullptr;
  if (m_toolsKernel == nullptr) Raise(Format("%s holds no tools kernel", kToolsKernelFile));
  m_toolsKernel->SetCursor("ArrowCursor");
}

void CRootProcess::ShowCursor(Kelm::IResourceManager& resources) {
  AutoPtr<Kelm::IResource> texture;
  resources.LoadResource(texture, kCursorTexture, kTextureSystem);
  Render::IRenderSystem& render = *Published<Render::IRenderSystem>("RenderSystem.renderSystem");
  render.ShowCursor(true);
  render.SetCursor(kCursorHotSpotX, kCursorHotSpotY, texture);
}

Kelm::IKelmProcess::ExecAction CRootProcess::Exec(const CKelmExecutionContext&) { return eKeepRunning; }

// "Script.script" stays: the engine outlives the root, and its proxies' bindings check for it.
void CRootProcess::Shutdown(const CKelmExecutionContext&) {
  // A start that failed early made no slot and has no one to tell.
  if (m_hasShutDownAppSlot) NotifyListeners(m_shutDownAppSlot, nullptr);
  if (m_script != nullptr) {
    m_script->RemoveGlobal("configSystem");
    m_script->RemoveGlobal("resourceManager");
  }
  Config().RemoveSubDomain("Mirevo");
  m_toolsKernel = nullptr;
  m_inputProcess = nullptr;
  m_script = nullptr;
}

}  // namespace Mirevo
