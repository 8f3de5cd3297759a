// The grob's Init: its parent and its limit properties, the render system, the cursor textures,
// the clear colour, the projection and the event slots.
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "Voxadel/IGrobContainer.h"
#include "grob/Viewport.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr ULong kTextureSystem = 700;

// Indexed by LimitProperty: TakeLimitHandles stores each handle under its index here, and
// ReadLimit switches on that same index cast back to the enum. A name moved without its enumerator
// would be read as another limit.
const char* const kLimitNames[CViewport::eLimitCount] = {
    "Camera.Limits.iPitchLimit", "Camera.Limits.iYawLimit",    "Camera.Limits.fNearLimit",
    "Camera.Limits.fFarLimit",   "Camera.Limits.bLimitPitch",  "Camera.Limits.bLimitYaw",
    "Camera.Limits.bLimitNear",  "Camera.Limits.bLimitFar"};

// Same order as the eParent indices of m_parentHandles. The first two are optional, since
// UpdateProjection skips a matrix whose handle is 0; the two scales are required.
const char* const kParentNames[] = {"Viewport.Camera.tViewMatrix", "Viewport.Camera.mProjMatrix",
                                    "ControlSize.fHScale", "ControlSize.fVScale"};

const char* const kSlotNames[] = {"VLeftDown", "VLeftUp", "VRightDown", "VRightUp", "VMouseMove", "VKeyboard"};

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// The cast holds because the interface is asked for by T's own iid, so T must be the interface
// wanted from the object under that key.
template <class T>
T* Published(const char* key) {
  return static_cast<T*>(Config().GetProperty(key).GetInterface(T::iid));
}

}  // namespace

// The order matters: the parent check comes first because it can refuse the viewport, the limit
// handles must be found before ReadLimits uses them, and UpdateProjection reads the size through
// the parent handles.
void CViewport::Init() {
  TakeParentHandles();
  TakeLimitHandles();
  ListenToOwnProperties();
  ReadLimits();
  CBaseGrobContainerVector::Init();
  TakeRenderSystem();
  LoadCursorTextures();
  ReadParentClearColour();
  UpdateProjection();
  CreateEventSlots();
  SetCursor("ArrowCursor");
}

// Once: an Init run again must not hear each change twice.
void CViewport::ListenToOwnProperties() {
  auto* listener = static_cast<Core::INotifyListener*>(this);
  ULong handle = 0;
  if (!IsConnected("SetProp", listener, handle)) AddListener("SetProp", listener, Core::INotifier::eDefaultPriority);
}

// Names the grob in error messages: an instance called Main gives "Main" in quotes, an unnamed one
// with ID 12 gives #12.
std::string CViewport::Label() {
  const std::string name = GetInstanceName();
  return name.empty() ? "#" + std::to_string(GetInstanceID()) : "\"" + name + "\"";
}

// Null both without a parent and when the parent container offers no IGrob interface, so callers
// test one pointer for both cases.
Voxadel::IGrob* CViewport::ParentGrob() {
  Voxadel::IGrobContainer* container = GetParent();
  return container != nullptr ? static_cast<Voxadel::IGrob*>(container->GetInterface(Voxadel::IGrob::iid)) : nullptr;
}

// The projection needs the parent's size: a viewport without it is refused before it changes
// anything.
void CViewport::TakeParentHandles() {
  Voxadel::IGrob* parent = ParentGrob();
  if (parent == nullptr) {
    // The loop below dereferences parent, so this relies on Raise not returning.
    Raise(Format("Viewport grob %s has no parent grob: its projection needs the parent's \"ControlSize.fHScale\" "
                 "and \"ControlSize.fVScale\"",
                 Label().c_str()));
  }
  for (int i = 0; i < eParentHandleCount; ++i) {
    // Cleared first, so that a handle from an earlier Init cannot stand in for a property the
    // present parent lacks.
    m_parentHandles[i] = 0;
    parent->ExistProperty(kParentNames[i], &m_parentHandles[i]);
  }
  for (int i : {eParentHScale, eParentVScale}) {
    if (m_parentHandles[i] == 0)
      Raise(Format("Viewport grob %s: its parent grob has no \"%s\", which its projection needs", Label().c_str(),
                   kParentNames[i]));
  }
}

// A limit the grob lacks keeps its handle 0, and its initial value.
void CViewport::TakeLimitHandles() {
  // From here on UpdateNavigationLimits may read the limits again; before this the handles have
  // not been looked up.
  m_limitsInitialised = true;
  for (int i = 0; i < eLimitCount; ++i) {
    m_limitHandles[i] = 0;
    ExistProperty(kLimitNames[i], &m_limitHandles[i]);
  }
}

void CViewport::ReadLimits() {
  for (int i = 0; i < eLimitCount; ++i) ReadLimit(static_cast<LimitProperty>(i));
  CopyLimitsToControl();
}

// Reading through a handle of 0 finds nothing and leaves the value.
void CViewport::ReadLimit(LimitProperty which) {
  const ULong handle = m_limitHandles[which];
  Long degrees = 0;
  switch (which) {
    case eLimitPitchAngle:
      // The property holds whole degrees, the member radians: 90 becomes about 1.5708. The member
      // changes only when the read succeeds.
      if (GetProperty(handle, degrees)) m_pitchLimit = static_cast<float>(degrees) * kDegreesToRadians;
      break;
    case eLimitYawAngle:
      if (GetProperty(handle, degrees)) m_yawLimit = static_cast<float>(degrees) * kDegreesToRadians;
      break;
    case eLimitNearPlane: GetProperty(handle, m_nearLimit); break;
    case eLimitFarPlane: GetProperty(handle, m_farLimit); break;
    case eLimitPitchFlag: GetProperty(handle, m_limitPitch); break;
    case eLimitYawFlag: GetProperty(handle, m_limitYaw); break;
    case eLimitNearFlag: GetProperty(handle, m_limitNear); break;
    case eLimitFarFlag: GetProperty(handle, m_limitFar); break;
    case eLimitCount: break;
  }
}

// The control keeps the angles in degrees.
void CViewport::CopyLimitsToControl() {
  // The control is fetched anew on each call, because UpdateNavigationLimits replaces it and a
  // kept reference would dangle.
  CMouseNavCtrl& control = *m_camera.GetMouseNavCtrl();
  control.pitchLimit = m_pitchLimit / kDegreesToRadians;
  control.yawLimit = m_yawLimit / kDegreesToRadians;
  control.nearLimit = m_nearLimit;
  control.farLimit = m_farLimit;
  control.limitPitch = m_limitPitch;
  control.limitYaw = m_limitYaw;
  control.limitNear = m_limitNear;
  control.limitFar = m_limitFar;
}

void CViewport::LimitPropertyChanged(ULong handle) {
  // Limits the grob lacks are stored with handle 0, so a 0 let through would match the first of
  // them.
  if (handle == 0) return;
  for (int i = 0; i < eLimitCount; ++i) {
    if (m_limitHandles[i] != handle) continue;
    ReadLimit(static_cast<LimitProperty>(i));
    CopyLimitsToControl();
    return;
  }
}

void CViewport::UpdateNavigationLimits() {
  // The camera's assignment makes its navigation control anew and keeps everything else.
  const CViewportCamera& same = m_camera;
  // This self-assignment is not a no-op and must stay. The new control lacks the grob's limits
  // until ReadLimits copies them in again.
  m_camera = same;
  if (m_limitsInitialised) ReadLimits();
}

void CViewport::TakeRenderSystem() {
  // Until this has run Render returns at once, as it tests this pointer. Both Init overloads call
  // it, so the later call replaces the earlier result.
  m_renderSystem = Published<Render::IRenderSystem>("RenderSystem.renderSystem");
}

void CViewport::LoadCursorTextures() {
  auto* resources = Published<Kelm::IResourceManager>("Kelm.resourceManager");
  resources->LoadResource(m_crossCursor, "Dat/Textures/CursorCross.tga", kTextureSystem);
  resources->LoadResource(m_arrowCursor, "Dat/Textures/CursorArrow.tga", kTextureSystem);
}

void CViewport::ReadParentClearColour() {
  Voxadel::IGrob* parent = ParentGrob();
  CPoint4f colour;
  // SetClearColor also writes the colour back to the parent's property, here with the value just
  // read. Without that property the viewport keeps the clear colour it has.
  if (parent != nullptr && parent->GetProperty("Viewport.p4ClearColor", colour)) SetClearColor(colour);
}

// Made once: an Init run again keeps the slots and their listeners.
void CViewport::CreateEventSlots() {
  for (int i = 0; i < eSlotCount; ++i) {
    // ExistSlot fills m_slots[i] itself when the slot is there, so only a missing slot is created.
    if (!ExistSlot(kSlotNames[i], m_slots[i])) m_slots[i] = CreateNotifySlot(kSlotNames[i]);
  }
}

}  // namespace Mirevo
