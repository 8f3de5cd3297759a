#pragma once
// What the scene stand-ins of the viewport's run trees share: the configuration, objects made here
// or by the kernel, materials from the resource manager, and the frame they draw into.
#include <utility>

#include "ConfigSystem.h"
#include "Kelm/IKelm.h"
#include "Kelm/IResourceManager.h"
#include "Kelm/ProcFrameClear.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderSystem.h"
#include "SceneContents.h"

namespace Mirevo::SceneTesting::StandIns {

inline Varnoth::Core::CConfigSystem& Config() { return *Varnoth::Core::CKernel::GetInstance().GetConfigSystem(); }

template <class T, class... Args>
Varnoth::AutoPtr<T> Made(Args&&... args) {
  Varnoth::AutoPtr<T> made(new T(std::forward<Args>(args)...));
  made->Release();  // the construction's own reference
  return made;
}

// A kernel-made object's interface, holding the object.
template <class I>
Varnoth::AutoPtr<I> Created(Varnoth::ULong classId) {
  Varnoth::AutoPtr<Varnoth::ICommon> object = Varnoth::Core::CKernel::GetInstance().CreateObject(classId);
  return Varnoth::AutoPtr<I>(object);
}

inline Varnoth::AutoPtr<Varnoth::Render::IMaterialResource> LoadMaterial(const char* effect) {
  auto* manager = static_cast<Varnoth::Kelm::IResourceManager*>(
      Config().GetProperty("Kelm.resourceManager").GetInterface(Varnoth::Kelm::IResourceManager::iid));
  Varnoth::AutoPtr<Varnoth::Kelm::IResource> resource;
  manager->LoadResource(resource, effect, 702);
  return Varnoth::AutoPtr<Varnoth::Render::IMaterialResource>(resource);
}

// The frame cleared to the scene's clear colour before every other process and shown after them;
// the render system to draw with in between.
inline Varnoth::Render::IRenderSystem* StartSceneFrame() {
  using Varnoth::Kelm::CPMExecEnv;
  auto* kelm = static_cast<Varnoth::Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Varnoth::Kelm::IKelm::iid));
  auto channel = [](int shift) { return static_cast<float>((kClearColour >> shift) & 0xFF) / 255; };
  auto clear = Made<Varnoth::Kelm::CProcFrameClear>();
  clear->SetColor({channel(16), channel(8), channel(0), 1});
  kelm->AddProcess(clear, CPMExecEnv(0, CPMExecEnv::HighPriority, 0));
  kelm->AddProcess(Made<Varnoth::Kelm::CProcFrameSwapBuffers>(), CPMExecEnv(0, CPMExecEnv::LowPriority, 0));
  return static_cast<Varnoth::Render::IRenderSystem*>(
      Config().GetProperty("Kelm.renderSystem").GetInterface(Varnoth::Render::IRenderSystem::iid));
}

}  // namespace Mirevo::SceneTesting::StandIns
