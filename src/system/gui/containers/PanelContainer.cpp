#include "containers/PanelContainer.h"

#include <algorithm>

#include "SerializationManager.h"
#include "Voxadel/IGrob.h"
#include "Wexel/IGUIText.h"

namespace Varnoth::Wexel {

namespace {

using Voxadel::IGrob;

constexpr const char* kEventComponent = "BaseGrob.GrobComponent.qxx";
constexpr const char* kControlsNode = "PanelContainerControls";

// The value behind a handle, or `fallback` when the grob has no such property.
template <class T>
T ValueOf(IGrob* grob, ULong handle, T fallback) {
  if (handle != 0) grob->GetProperty(handle, fallback);
  return fallback;
}

IGUIContainer* GUIContainerOf(ICommon* object) {
  return object != nullptr ? static_cast<IGUIContainer*>(object->GetInterface(IGUIContainer::iid)) : nullptr;
}

struct Rectangle {
  float x, y, width, height;

  bool Holds(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

// Where a child stands in the panel: a text grob measures by its laid-out text, any other grob by
// the size behind its handles.
Rectangle RectangleOf(IGrob* grob, const ReprHdls& handles) {
  const Math::CPoint3f position = ValueOf(grob, handles.position, Math::CPoint3f{});
  if (grob->GetInterface(IGUIText::iid) != nullptr) {
    Long width = 0, height = 0;
    grob->GetProperty("iWidth", width);
    grob->GetProperty("iHeight", height);
    return {position.x, position.y, static_cast<float>(width), static_cast<float>(height)};
  }
  return {position.x, position.y, ValueOf(grob, handles.width, 0.0f), ValueOf(grob, handles.height, 0.0f)};
}

bool TakesClicks(IGrob* grob, const ReprHdls& handles) {
  return ValueOf(grob, handles.selectable, false) && !ValueOf(grob, handles.disabled, true);
}

}  // namespace

void CPanelContainer::Init() {
  m_ownHandles = GetHandles(Self());
  m_panelHandles = GetPanelHandles(Self());
  for (const AutoPtr<IGrob>& child : Grobs()) {
    if (!child->IsInitialised()) child->Init();
  }
  // A child's Init may add the properties its handles name.
  for (Child& child : m_children) child.handles = GetHandles(child.grob);
  m_addedEvent = AddEvent("geAddedSubGrob", kEventComponent);
  m_removedEvent = AddEvent("geRemovedSubGrob", kEventComponent);
  m_clearedEvent = AddEvent("geClearedPanel", kEventComponent);
  m_eventsEnabled = true;
  CBaseGrobContainer::Init();
}

// --- The children -------------------------------------------------------------------------------

void CPanelContainer::AddSubGrob(IGrob* grob) {
  AutoPtr<IGrob> held(grob);
  Voxadel::IGrobContainer* self = this;
  if (grob != nullptr && grob->GetParent() == self) return;
  CheckCanHold(grob);
  if (Voxadel::IGrobContainer* old = grob->GetParent()) old->RemoveSubGrob(grob);
  m_children.push_back({held, GetHandles(grob)});
  try {
    SetSubGrobContainer(grob, true);
  } catch (...) {
    if (auto added = Find(grob); added != m_children.end()) m_children.erase(added);
    throw;
  }
  Throw(m_addedEvent, grob->GetInstanceID());
}

void CPanelContainer::RemoveSubGrob(IGrob* grob) {
  auto found = Find(grob);
  if (grob == nullptr || found == m_children.end()) return;
  AutoPtr<IGrob> held(grob);
  const ULong id = grob->GetInstanceID();
  m_children.erase(found);
  SetSubGrobContainer(grob, false);
  Invoke("RemoveControl", static_cast<Long>(id));
  Throw(m_removedEvent, id);
}

void CPanelContainer::ClearSubGrobs() {
  DetachChildren();
  Throw(m_clearedEvent, GetInstanceID());
}

ULong CPanelContainer::GetNumSubGrobs() { return static_cast<ULong>(m_children.size()); }

IGrob* CPanelContainer::GetSubGrob(ULong index) { return m_children[index].grob; }

void CPanelContainer::OnGrobDestroy() { DetachChildren(); }

void CPanelContainer::DetachChildren() {
  std::vector<Child> children;
  children.swap(m_children);
  for (const Child& child : children) SetSubGrobContainer(child.grob, false);
}

std::vector<CPanelContainer::Child>::iterator CPanelContainer::Find(IGrob* grob) {
  return std::find_if(m_children.begin(), m_children.end(), [&](const Child& child) { return child.grob.Get() == grob; });
}

std::vector<AutoPtr<IGrob>> CPanelContainer::Grobs() const {
  std::vector<AutoPtr<IGrob>> grobs;
  grobs.reserve(m_children.size());
  for (const Child& child : m_children) grobs.push_back(child.grob);
  return grobs;
}

void CPanelContainer::Throw(ULong event, ULong parameter) {
  if (m_eventsEnabled) ThrowEvent(event, static_cast<Long>(parameter));
}

// --- Place and contents -------------------------------------------------------------------------

const ReprHdls& CPanelContainer::OwnHandles() {
  if (m_ownHandles.position == 0) m_ownHandles = GetHandles(Self());
  return m_ownHandles;
}

const PanelHdls& CPanelContainer::PanelHandles() {
  if (m_panelHandles.contentsArea == 0) m_panelHandles = GetPanelHandles(Self());
  return m_panelHandles;
}

Math::CPoint3f& CPanelContainer::GetPosition(Math::CPoint3f& position) {
  position = ValueOf(Self(), OwnHandles().position, Math::CPoint3f{});
  if (IGUIContainer* parent = GUIContainerOf(GetParent())) {
    Math::CPoint3f origin{};
    parent->GetContentsPosition(origin);
    position.x += origin.x;
    position.y += origin.y;
    position.z += origin.z;
  }
  return position;
}

ReprHdls& CPanelContainer::GetSubGrobHandles(ReprHdls& handles, ULong index) {
  return handles = m_children[index].handles;
}

bool CPanelContainer::HasContentsArea() { return ValueOf(Self(), PanelHandles().contentsArea, false); }

void CPanelContainer::GetContentsArea(float& x, float& y, float& width, float& height) {
  const PanelHdls& panel = PanelHandles();
  if (panel.contentsArea == 0) return;
  x = ValueOf(Self(), panel.areaPositionX, x);
  y = ValueOf(Self(), panel.areaPositionY, y);
  width = ValueOf(Self(), panel.areaWidth, width);
  height = ValueOf(Self(), panel.areaHeight, height);
}

void CPanelContainer::GetContentsDisplacement(float& dx, float& dy) {
  const PanelHdls& panel = PanelHandles();
  if (panel.contentsArea == 0) return;
  dx = ValueOf(Self(), panel.contentsDispX, dx);
  dy = ValueOf(Self(), panel.contentsDispY, dy);
}

Math::CPoint3f& CPanelContainer::GetContentsPosition(Math::CPoint3f& position) {
  float dx = 0, dy = 0;
  GetContentsDisplacement(dx, dy);
  GetPosition(position);
  position.x += dx;
  position.y += dy;
  return position;
}

void CPanelContainer::BringToFront(IGrob* grob) {
  auto found = Find(grob);
  if (found != m_children.end()) std::rotate(found, found + 1, m_children.end());
}

// --- Hit tests ----------------------------------------------------------------------------------

IGrob* CPanelContainer::HitTest(float x, float y) {
  // A copy: a child panel asked in turn is not to pull the list from under the loop.
  const std::vector<Child> children = m_children;
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (IGrob* hit = HitChild(*child, x, y)) return hit;
  }
  return HitsItself(x, y) ? Self() : nullptr;
}

IGrob* CPanelContainer::HitChild(const Child& child, float x, float y) {
  if (!TakesClicks(child.grob, child.handles)) return nullptr;
  const Rectangle place = RectangleOf(child.grob, child.handles);
  if (!place.Holds(x, y)) return nullptr;
  IGUIContainer* container = GUIContainerOf(child.grob);
  return container != nullptr ? container->HitTest(x - place.x, y - place.y) : child.grob.Get();
}

bool CPanelContainer::HitsItself(float x, float y) {
  const ReprHdls& own = OwnHandles();
  if (ValueOf(Self(), own.transparent, true)) return false;
  return Rectangle{0, 0, ValueOf(Self(), own.width, 0.0f), ValueOf(Self(), own.height, 0.0f)}.Holds(x, y);
}

// --- Saving -------------------------------------------------------------------------------------

void CPanelContainer::Serialize(Core::CSerializationManager& manager, void* userData) {
  SerializeGrobData(manager, userData);
  SerializeSubGrobs(manager, kControlsNode, Grobs(), userData);
}

void CPanelContainer::PreUnserialize() {
  CBaseGrobContainer::PreUnserialize();
  DetachChildren();
}

void CPanelContainer::Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) {
  UnserializeGrobData(manager, version, CPanelContainer::GetVersion(), "panel", userData);
  if (manager.GetState() == Core::CSerializationManager::eStateIdle) return;
  DetachChildren();
  UnserializeSubGrobs(manager, kControlsNode, userData);
}

}  // namespace Varnoth::Wexel
