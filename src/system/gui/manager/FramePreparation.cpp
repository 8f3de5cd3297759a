// The GUI frame: once per frame the render system asks the window manager for its sub-objects, and
// the window manager walks its tree into a draw list. Consecutive quads of one material share a
// batch; texts and viewports bring their own render clients; a panel with a contents area keeps
// its sub-grobs' quads to that area.
#include <string>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Render/IMaterialResource.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIText.h"
#include "Wexel/IViewportContainer.h"
#include "manager/WindowManager.h"
#include "render/GUIOldRenderObject.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

template <class T>
T* InterfaceOf(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

bool Flag(IGrob* grob, ULong handle) {
  bool value = false;
  grob->GetProperty(handle, value);
  return value;
}

// The clip state of the walk, put back when a container's subtree is done, however it ends.
template <class State>
class CRestored {
public:
  explicit CRestored(State& state) : m_state(state), m_saved(state) {}
  ~CRestored() { m_state = m_saved; }
  CRestored(const CRestored&) = delete;
  CRestored& operator=(const CRestored&) = delete;

private:
  State& m_state;
  State m_saved;
};

}  // namespace

// Draw order: the top grob with its subtree, the children in order with theirs, the tooltip last.
ULong CWindowManager::GetNumSubObjects(ICommon*) {
  m_drawList.Begin();
  SynchroniseBaseSize();
  ReadMode();
  ComputeRatios();
  m_clip = ClipState{};
  if (AutoPtr<IGrob> top = m_topGrob) PaintAndBatch(top, m_topGrobHandles);
  // A paint may add or remove children: each is looked at where it stands now.
  for (std::size_t i = 0; i < m_children.size(); ++i) {
    AutoPtr<IGrob> child = m_children[i];
    const ReprHdls handles = m_childHandles[i];
    PaintAndBatch(child, handles);
  }
  if (AutoPtr<IGrob> tooltip = m_tooltip) PaintAndBatch(tooltip, m_tooltipHandles);
  m_batchCount = static_cast<Long>(m_drawList.GetSize());
  return m_drawList.GetSize();
}

void CWindowManager::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = m_drawList.GetEntry(index);
}

// A change on either side reaches the other within a frame; when both changed, the grob's wins.
void CWindowManager::SynchroniseBaseSize() {
  m_baseWidth = SynchroniseBaseValue("Wexel.WindowManager.BaseWidth", m_baseWidthHandle, m_baseWidth);
  m_baseHeight = SynchroniseBaseValue("Wexel.WindowManager.BaseHeight", m_baseHeightHandle, m_baseHeight);
}

Long CWindowManager::SynchroniseBaseValue(const char* key, ULong handle, Long stored) {
  const Long configured = Config().GetPropertyInt32(key);
  Long own = configured;
  if (!GetProperty(handle, own) || own == configured) return configured;
  if (own == stored) {
    SetProperty(handle, configured);
    return configured;
  }
  Config().SetPropertyInt32(key, own);
  return own;
}

void CWindowManager::PaintAndBatch(IGrob* grob, const ReprHdls& handles) {
  if (grob->ExistMessage("PaintMsg")) grob->Invoke("PaintMsg", static_cast<Long>(GetInstanceID()));
  BatchGrob(grob, handles);
}

// An invisible grob adds nothing, with all it holds; a transparent or clipped one adds no quad,
// but what it holds is still walked.
void CWindowManager::BatchGrob(IGrob* grob, const ReprHdls& handles) {
  if (!Flag(grob, handles.visible)) return;
  if (grob->GetInterface(IGUIText::iid) != nullptr) {
    m_drawList.AddClient(InterfaceOf<Render::IRenderSystemClient>(grob));
    m_drawList.AddClient(m_textRenderer);
    return;
  }
  if (grob->GetInterface(IViewportContainer::iid) != nullptr) {
    // Its contents are drawn through its own client.
    m_drawList.AddClient(InterfaceOf<Render::IRenderSystemClient>(grob));
    return;
  }
  BatchQuad(grob, handles);
  if (auto* container = InterfaceOf<IGUIContainer>(grob)) BatchSubGrobs(grob, container);
}

void CWindowManager::BatchQuad(IGrob* grob, const ReprHdls& handles) {
  if (Flag(grob, handles.transparent)) return;
  Math::CPoint3f position;
  float width = 0, height = 0;
  grob->GetProperty(handles.position, position);
  grob->GetProperty(handles.width, width);
  grob->GetProperty(handles.height, height);
  if (IsClippedAway(position, width, height)) return;
  Render::IMaterialResource* material = nullptr;
  if (IGUIRenderObject* quad = QuadOf(grob, handles, material)) m_drawList.AddQuad(quad, material);
}

// The render object in "soRepresentation" with its own material; else a quad made for this frame,
// with the material of the active "ControlForms." look.
IGUIRenderObject* CWindowManager::QuadOf(IGrob* grob, const ReprHdls& handles, Render::IMaterialResource*& material) {
  if (handles.representation != 0) {
    auto* quad = InterfaceOf<IGUIRenderObject>(grob->GetConnectedObject(handles.representation));
    material = quad != nullptr ? quad->GetMaterial() : nullptr;
    return quad;
  }
  AutoPtr<IGUIRenderObject> made = Core::CKernel::GetInstance().CreateObject(CGUIOldRenderObject::implID);
  if (made == nullptr) return nullptr;
  // Made by its class id, so the object is that class.
  static_cast<CGUIOldRenderObject*>(made.Get())->SetGrob(grob, handles);
  std::string look;
  grob->GetProperty(handles.activeRepresentation, look);
  material = InterfaceOf<Render::IMaterialResource>(grob->GetConnectedObject(("ControlForms.so" + look + ".soShader0").c_str()));
  return m_drawList.KeepForFrame(made);
}

// Touching the clip rectangle's edge still counts as inside.
bool CWindowManager::IsClippedAway(const Math::CPoint3f& position, float width, float height) const {
  if (!m_clip.active) return false;
  const float left = position.x + m_clip.dx, top = position.y + m_clip.dy;
  const float right = left + width, bottom = top + height;
  return m_clip.y > bottom || m_clip.y + m_clip.height < top || m_clip.x > right || m_clip.x + m_clip.width < left;
}

// A container with a contents area clips its subtree to it; one without turns clipping off for it.
void CWindowManager::BatchSubGrobs(IGrob* grob, IGUIContainer* container) {
  auto* grobs = InterfaceOf<Voxadel::IGrobContainer>(grob);
  if (grobs == nullptr) return;
  CRestored<ClipState> restored(m_clip);
  m_clip.active = container->HasContentsArea();
  if (m_clip.active) {
    container->GetContentsArea(m_clip.x, m_clip.y, m_clip.width, m_clip.height);
    container->GetContentsDisplacement(m_clip.dx, m_clip.dy);
  } else {
    Math::CPoint3f position;
    container->GetPosition(position);
    m_clip.x = position.x;
    m_clip.y = position.y;
  }
  for (ULong i = 0; i < grobs->GetNumSubGrobs(); ++i) {
    AutoPtr<IGrob> sub = grobs->GetSubGrob(i);
    if (sub == nullptr) continue;
    ReprHdls handles;
    container->GetSubGrobHandles(handles, i);
    BatchGrob(sub, handles);
  }
}

}  // namespace Varnoth::Wexel
