/*
 * Publishes a small tools kernel in the configuration and turns cursor requests into calls on the
 * render system. A request by index becomes one by name, which is recorded and looked up in a
 * fixed table. Apply then finds the render system through the configuration and hands it the
 * entry's hot spot and texture. A table entry and its texture slot share one index.
 */
#include "ToolsKernelStandIn.h"

#include <cstring>

#include "ConfigSystem.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "Render/IRenderSystem.h"

namespace ViewportTesting {

using namespace Varnoth;

namespace {

constexpr ULong kTextureSystem = 700;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

template <class T>
T* Published(const char* key) {
  Core::CConfigSystem& config = Config();
  return config.ExistProperty(key) ? static_cast<T*>(config.GetProperty(key).GetInterface(T::iid)) : nullptr;
}

}  // namespace

const CToolsKernelStandIn::Cursor CToolsKernelStandIn::kCursors[2] = {
    {"ArrowCursor", "Dat/Textures/CursorArrow.tga", 13, 11},
    {"CrossCursor", "Dat/Textures/CursorCross.tga", 15, 16},
};

CToolsKernelStandIn* CToolsKernelStandIn::Publish() {
  auto* kernel = new CToolsKernelStandIn;
  Config().AddPropertyObject(kConfigKey, static_cast<IToolsKernel*>(kernel));
  kernel->Release();  // the configuration's reference keeps it
  // The caller gets a borrowed pointer, good only until Withdraw unless it takes its own
  // reference.
  return kernel;
}

void CToolsKernelStandIn::Withdraw() {
  if (Config().ExistProperty(kConfigKey)) Config().RemoveProperty(kConfigKey);
}

void CToolsKernelStandIn::SetCursor(const char* cursorName) {
  // Null is recorded as an empty string, which matches no table entry.
  cursors.emplace_back(cursorName != nullptr ? cursorName : "");
  for (std::size_t i = 0; i < std::size(kCursors); ++i) {
    if (std::strcmp(cursors.back().c_str(), kCursors[i].name) == 0) Apply(kCursors[i], m_textures[i]);
  }
}

void CToolsKernelStandIn::SetCursor(ULong cursorIndex) {
  // Index 1 gives CrossCursor; 2 or more is dropped unrecorded.
  if (cursorIndex < std::size(kCursors)) SetCursor(kCursors[cursorIndex].name);
}

// The texture is loaded once, at the cursor's first use.
void CToolsKernelStandIn::Apply(const Cursor& cursor, AutoPtr<Kelm::IResource>& texture) {
  auto* render = Published<Render::IRenderSystem>("RenderSystem.renderSystem");
  // Leaving before the load keeps the slot empty, so a later request tries again.
  if (render == nullptr) return;
  if (texture == nullptr) {
    if (auto* resources = Published<Kelm::IResourceManager>("Kelm.resourceManager"))
      resources->LoadResource(texture, cursor.file, kTextureSystem);
  }
  render->SetCursor(cursor.hotSpotX, cursor.hotSpotY, texture);
}

}  // namespace ViewportTesting
