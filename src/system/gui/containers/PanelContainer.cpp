/*
 * Keeps a panel's children in drawing order, places them on the screen and finds which grob lies
 * under a point. Positions are worked out upwards: a panel adds its parent's contents origin to
 * its own position, and the parent does the same in turn. Hit tests go downwards: each panel
 * subtracts a child's position before asking it, so every level works in its own coordinates. Both
 * read live property values through handles, which Init takes and which are fetched on demand when
 * a child asks earlier.
 */
#include "containers/PanelContainer.h"

#include <algorithm>

#include "SerializationManager.h"
#include "Voxadel/IGrob.h"
#include "Wexel/IGUIText.h"

namespace Varnoth::Wexel {

namespace {

using Voxadel::IGrob;


// The value behind a handle, or `fallback` when the grob has no such property.
template <class T>
T ValueOf(IGrob* grob, ULong handle, T fallback) {
  // The parameter is a local copy that doubles as the output of the read; handle 0 skips the read
  // and returns it as passed.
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

// The fallbacks both refuse: a child lacking either property, selectable or disabled, takes no
// clicks.
bool TakesClicks(IGrob* grob, const ReprHdls& handles) {
  return ValueOf(grob, handles.selectable, false) && !ValueOf(grob, handles.disabled, true);
}

}  // namespace

void CPanelContainer::Init() {
  m_ownHandles = GetHandles(Self());
  m_panelHandles = GetPanelHandles(Self());
  // Walks a held copy, because a child's Init may add or remove children of this panel.
  for (const AutoPtr<IGrob>& child : Grobs()) {
    if (!child->IsInitialised()) child->Init();
  }
  // Has to follow the loop above, so that properties added by the children's Init are found when
  // their handles are taken again.
  RefreshHandlesAndAddEvents();
  CBaseGrobContainer::Init();
}

// --- The children -------------------------------------------------------------------------------

void CPanelContainer::AddSubGrob(IGrob* grob) {
  if (Adopt(grob)) ThrowAdded(grob);
}

void CPanelContainer::RemoveSubGrob(IGrob* grob) {
  auto found = Find(grob);
  if (grob == nullptr || found == m_children.end()) return;
  AutoPtr<IGrob> held(grob);
  // The id is read while the child is still in place; `held` then keeps the grob alive through the
  // message and the event.
  const ULong id = grob->GetInstanceID();
  ReleaseChild(found);
  // Sent after the release, so a handler already finds the panel without the child.
  Invoke("RemoveControl", static_cast<Long>(id));
  ThrowRemoved(id);
}

void CPanelContainer::ClearSubGrobs() {
  ReleaseChildren();
  ThrowCleared();
}

// --- Place and contents -------------------------------------------------------------------------

const ReprHdls& CPanelContainer::OwnHandles() {
  // A position handle of 0 means not taken yet. A panel that has no position property therefore
  // looks its handles up again at each call.
  if (m_ownHandles.position == 0) m_ownHandles = GetHandles(Self());
  return m_ownHandles;
}

const PanelHdls& CPanelContainer::PanelHandles() {
  if (m_panelHandles.contentsArea == 0) m_panelHandles = GetPanelHandles(Self());
  return m_panelHandles;
}

Math::CPoint3f& CPanelContainer::GetPosition(Math::CPoint3f& position) {
  // A panel at x 10, in a parent whose position is 100 and displacement -20, gets 10 + 80 = 90,
  // since the parent's contents origin already includes the displacement.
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
  // The index must be below GetNumSubGrobs; it is not checked here.
  return handles = m_children[index].handles;
}

bool CPanelContainer::HasContentsArea() { return ValueOf(Self(), PanelHandles().contentsArea, false); }

void CPanelContainer::GetContentsArea(float& x, float& y, float& width, float& height) {
  const PanelHdls& panel = PanelHandles();
  // Tests the handle, not the flag's value: a panel whose "bContentsArea" is false still reports
  // its area. The displacement below follows the same rule.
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
  // Starts at zero because GetContentsDisplacement leaves its outputs alone when the panel has no
  // contents area.
  float dx = 0, dy = 0;
  GetContentsDisplacement(dx, dy);
  GetPosition(position);
  position.x += dx;
  position.y += dy;
  return position;
}

void CPanelContainer::BringToFront(IGrob* grob) {
  auto found = Find(grob);
  // The others keep their order: bringing B forward in A, B, C, D gives A, C, D, B. Each child's
  // handles move with it.
  if (found != m_children.end()) std::rotate(found, found + 1, m_children.end());
}

// --- Hit tests ----------------------------------------------------------------------------------

IGrob* CPanelContainer::HitTest(float x, float y) {
  // A copy: a child panel asked in turn is not to pull the list from under the loop.
  const std::vector<Child> children = m_children;
  // Backwards, since the last child is drawn in front.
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
  // The point is passed on in the child's coordinates: (50, 40) over a child panel at (30, 10)
  // becomes (20, 30). A null answer lets the caller's loop try the children behind.
  return container != nullptr ? container->HitTest(x - place.x, y - place.y) : child.grob.Get();
}

bool CPanelContainer::HitsItself(float x, float y) {
  const ReprHdls& own = OwnHandles();
  // A panel without the transparent property counts as transparent and isn't hit itself.
  if (ValueOf(Self(), own.transparent, true)) return false;
  return Rectangle{0, 0, ValueOf(Self(), own.width, 0.0f), ValueOf(Self(), own.height, 0.0f)}.Holds(x, y);
}

// --- Saving -------------------------------------------------------------------------------------

void CPanelContainer::Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) {
  // The qualified call names this class's own version, even for a derived class that overrides
  // GetVersion.
  UnserializeChildren(manager, version, CPanelContainer::GetVersion(), "panel", userData);
}

}  // namespace Varnoth::Wexel
