/*
 * Gives 3D contents a window inside the GUI by switching the render system to the container's own
 * viewport and camera and back again. Init takes the property handles, listens to the grob's
 * property writes and loads the first values; from then on Notify and Follow keep cached copies up
 * to date, so a frame reads no properties of its own for them. BeginRender saves the render state
 * and sets the container's, and EndRender puts the saved one back, so the two must come in pairs.
 * A small frame part, owned by the container, offers the second container interface and forwards
 * to it.
 */
#include "containers/ViewportContainer.h"

#include "ClampedCast.h"
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Render/IRenderSystem.h"
#include "Voxadel/GrobNotifications.h"
#include "render/GUIQuad.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char* kSetProp = "SetProp";

// A span of pixels from `start`; what would lie before the screen's edge is cut off.
void PixelSpan(float start, float length, ULong& outStart, ULong& outLength) {
  // A start of -30 with length 100 leaves 70 pixels from the edge. A start of -100 with length 40
  // sums to -60, which the clamped cast must bring to zero, as the target is unsigned.
  outStart = ClampedCast<ULong>(start);
  outLength = ClampedCast<ULong>(start >= 0.0f ? length : start + length);
}

}  // namespace

CViewportContainer::CViewportContainer() = default;

ICommon* CViewportContainer::GetInterface(Long id) {
  // Answered with the member part instead of the container itself. The part sends its own
  // GetInterface back here, so both pointers lead to the same interfaces.
  if (id == IGUIContainer2::iid) return &m_frame;
  return CObject::GetInterface(id);
}

// --- properties ---

void CViewportContainer::Init() {
  // The handles come first, because Follow recognises a property by comparing against them.
  // Listening starts before the initial values are read, so a write made in between is not missed.
  TakeHandles();
  ListenToWrites();
  for (ULong handle : {m_handles.position, m_handles.width, m_handles.height, m_handles.minZ, m_handles.maxZ,
                       m_handles.clearColour, m_handles.view, m_handles.projection}) {
    Follow(handle);
  }
  CBaseGrobContainerVector::Init();
}

void CViewportContainer::TakeHandles() {
  // The braces fill the handles by position, so the order here must match the order in which they
  // are declared.
  m_handles = {GetPropertyHandle("p3Position"),
               GetPropertyHandle("ControlSize.fHScale"),
               GetPropertyHandle("ControlSize.fVScale"),
               GetPropertyHandle("Viewport.fMinZ"),
               GetPropertyHandle("Viewport.fMaxZ"),
               GetPropertyHandle("Viewport.p4ClearColor"),
               GetPropertyHandle("Viewport.Camera.tViewMatrix"),
               GetPropertyHandle("Viewport.Camera.mProjMatrix")};
}

// Once, however often Init runs.
void CViewportContainer::ListenToWrites() {
  ULong slot = 0;
  ULong connection = 0;
  // ExistSlot also fills in `slot`, which the connection below needs; without it no later write
  // would reach the cached values.
  if (!ExistSlot(kSetProp, slot)) Raise(Format("ViewportContainer #%u has no SetProp slot", static_cast<unsigned>(GetInstanceID())));
  if (!IsConnected(slot, this, connection)) AddListener(slot, this, Core::INotifier::eDefaultPriority);
}

Core::INotifyListener::ListenerRetInfo CViewportContainer::Notify(const FastString& key, Core::INotifier*,
                                                                 Core::CNotificationInfo* info) {
  // The CID test is what makes the cast below valid. Other notifications are passed over, and
  // eContinue is returned in either case.
  if (!(key == FastString(kSetProp)) || info == nullptr || info->m_uiCID != Voxadel::CGrobPropNotificationInfo::CID) {
    return eContinue;
  }
  // Only the handle is taken from the notification; Follow reads the value from the grob.
  Follow(static_cast<Voxadel::CGrobPropNotificationInfo*>(info)->m_uiHandle);
  return eContinue;
}

// A property the grob lacks has handle 0 and is never followed.
void CViewportContainer::Follow(ULong handle) {
  // Needed before the comparisons: a missing property is stored as 0 too, so a 0 passed in would
  // match it and read through a null handle.
  if (handle == 0) return;
  float value = 0.0f;
  if (handle == m_handles.position) {
    Math::CPoint3f position;
    // A failed read keeps the last place. Width and height do the same by testing the read in
    // their conditions.
    if (!GetProperty(handle, position)) return;
    m_place.x = ClampedCast<Long>(position.x);
    m_place.y = ClampedCast<Long>(position.y);
  } else if (handle == m_handles.width && GetProperty(handle, value)) {
    m_place.width = ClampedCast<ULong>(value);
  } else if (handle == m_handles.height && GetProperty(handle, value)) {
    m_place.height = ClampedCast<ULong>(value);
  } else if (handle == m_handles.minZ) {
    // Read straight into the member, without a local in between, as are the remaining properties
    // below.
    GetProperty(handle, m_minZ);
  } else if (handle == m_handles.maxZ) {
    GetProperty(handle, m_maxZ);
  } else if (handle == m_handles.clearColour) {
    GetProperty(handle, m_clearColour);
  } else if (handle == m_handles.view) {
    GetProperty(handle, m_view);
  } else if (handle == m_handles.projection) {
    GetProperty(handle, m_projection);
  }
}

// --- IGUIContainer ---

Math::CPoint3f& CViewportContainer::GetPosition(Math::CPoint3f& position) {
  // Reads the property afresh instead of using m_place, which holds whole units and has no z.
  GetProperty("p3Position", position);
  const Math::CPoint3f origin = ParentOrigin(*this);
  position = {position.x + origin.x, position.y + origin.y, position.z + origin.z};
  return position;
}

// The index is ignored, and whoever asks gets null handles for it.
ReprHdls& CViewportContainer::GetSubGrobHandles(ReprHdls& handles, ULong) { return handles = NullHandles(); }

// Its 3D contents are never GUI grobs: a point inside finds the container.
Voxadel::IGrob* CViewportContainer::HitTest(float, float) { return this; }

// --- the frame around the contents ---

void CViewportContainer::BeginRender() {
  Render::IRenderSystem& render = RenderSystem();
  // Must precede every setter below. There is a single m_saved, so a second BeginRender before
  // EndRender would overwrite the state to go back to.
  m_saved = ReadState(render);
  try {
    const Viewport screen = ScreenViewport();
    render.SetViewport(screen.x, screen.y, screen.width, screen.height, screen.minZ, screen.maxZ);
    render.Clear(Render::IRenderSystem::eClearTarget | Render::IRenderSystem::eClearDepth, &m_clearColour, 1.0f, 0);
    // The contents start from an identity world transform, not from whatever was drawn last.
    render.SetWorldTransform(Math::CTransformf::Identity());
    render.SetViewTransform(m_view);
    render.SetProjection(m_projection);
  } catch (...) {
    WriteState(render, m_saved);  // no EndRender follows a BeginRender that failed
    throw;
  }
}

// Looks the render system up again, so the saved state goes to the one configured now; with none
// configured this raises, like BeginRender.
void CViewportContainer::EndRender() { WriteState(RenderSystem(), m_saved); }

CViewportContainer::Viewport CViewportContainer::ScreenViewport() {
  // Preset to 1, so a scale left unwritten means one pixel per unit.
  float horizontal = 1.0f, vertical = 1.0f;
  ScreenScale(horizontal, vertical);
  const Math::CPoint3f origin = ParentOrigin(*this);
  Viewport screen;
  // The parent's origin is in GUI units and so is added before scaling: x 40 in a parent at 100
  // with scale 1.5 starts at pixel 210, and a width of 200 covers 300.
  PixelSpan((static_cast<float>(m_place.x) + origin.x) * horizontal, static_cast<float>(m_place.width) * horizontal,
            screen.x, screen.width);
  PixelSpan((static_cast<float>(m_place.y) + origin.y) * vertical, static_cast<float>(m_place.height) * vertical,
            screen.y, screen.height);
  screen.minZ = m_minZ;
  screen.maxZ = m_maxZ;
  return screen;
}

// Asked at each frame: the render system may be started again under the container.
Render::IRenderSystem& CViewportContainer::RenderSystem() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  // The property is asked for only once it is known to exist; a missing one and an object of
  // another kind both end as null and raise below.
  auto* render = config.ExistProperty("Kelm.renderSystem")
                     ? static_cast<Render::IRenderSystem*>(
                           config.GetProperty("Kelm.renderSystem").GetInterface(Render::IRenderSystem::iid))
                     : nullptr;
  if (render == nullptr) Raise("ViewportContainer: \"Kelm.renderSystem\" holds no render system");
  return *render;
}

// Reads exactly what WriteState puts back. A further setting changed in BeginRender has to be
// added to both, or it leaks into the GUI drawn afterwards.
CViewportContainer::RenderState CViewportContainer::ReadState(Render::IRenderSystem& render) {
  RenderState state;
  Viewport& v = state.viewport;
  render.GetViewport(v.x, v.y, v.width, v.height, v.minZ, v.maxZ);
  render.GetWorldTransform(state.world);
  render.GetViewTransform(state.view);
  render.GetProjection(state.projection);
  return state;
}

void CViewportContainer::WriteState(Render::IRenderSystem& render, const RenderState& state) {
  render.SetWorldTransform(state.world);
  render.SetViewTransform(state.view);
  render.SetProjection(state.projection);
  const Viewport& v = state.viewport;
  render.SetViewport(v.x, v.y, v.width, v.height, v.minZ, v.maxZ);
}

// --- the IGUIContainer2 part ---

Long CViewportContainer::CFramePart::Release() { return m_owner.Release(); }
// The part is a member of the container and has no count of its own: a reference to it keeps the
// whole container alive, and releasing it may end both.
void CViewportContainer::CFramePart::AddReference() { m_owner.AddReference(); }
ICommon* CViewportContainer::CFramePart::GetInterface(Long id) { return m_owner.GetInterface(id); }
ULong CViewportContainer::CFramePart::GetImplID() { return m_owner.GetImplID(); }

// Null while the container's own render client is missing: then it draws nothing of its own.
Render::IRenderSystemClient* CViewportContainer::CFramePart::OwnClient() {
  // This id is not the one GetInterface answers with the frame part, so the calls below don't come
  // back to the part that makes them.
  return static_cast<Render::IRenderSystemClient*>(m_owner.GetInterface(Render::IRenderSystemClient::iid));
}

Render::IMaterialResource* CViewportContainer::CFramePart::GetMaterial() {
  // Looked up at each call and not kept, so a client that appears or goes away later is noticed.
  Render::IRenderSystemClient* own = OwnClient();
  return own != nullptr ? own->GetMaterial() : nullptr;
}

Render::IMultiRenderBuffer* CViewportContainer::CFramePart::GetVertexBuffer() {
  Render::IRenderSystemClient* own = OwnClient();
  return own != nullptr ? own->GetVertexBuffer() : nullptr;
}

Render::IRenderBuffer* CViewportContainer::CFramePart::GetIndexBuffer() {
  Render::IRenderSystemClient* own = OwnClient();
  return own != nullptr ? own->GetIndexBuffer() : nullptr;
}

const Math::CPoint3f* CViewportContainer::CFramePart::GetLocalOrigin() {
  Render::IRenderSystemClient* own = OwnClient();
  return own != nullptr ? own->GetLocalOrigin() : nullptr;
}

const Math::CTransformf* CViewportContainer::CFramePart::GetLocalMatrix() {
  Render::IRenderSystemClient* own = OwnClient();
  return own != nullptr ? own->GetLocalMatrix() : nullptr;
}

ULong CViewportContainer::CFramePart::GetNumSubObjects(ICommon* camera) {
  Render::IRenderSystemClient* own = OwnClient();
  // Zero without a client, so a caller counting sub-objects has no index to pass to GetSubObject.
  return own != nullptr ? own->GetNumSubObjects(camera) : 0;
}

void CViewportContainer::CFramePart::GetSubObject(ULong index, Render::IRenderSystemClient*& client,
                                                  Math::CTransformf& transform) {
  // Cleared first, so that without an own client the caller gets null and not its old pointer;
  // `transform` is then left as it was.
  client = nullptr;
  if (Render::IRenderSystemClient* own = OwnClient()) own->GetSubObject(index, client, transform);
}

void CViewportContainer::CFramePart::RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) {
  if (Render::IRenderSystemClient* own = OwnClient()) own->RenderPrimitives(rasterizer);
}

}  // namespace Varnoth::Wexel
