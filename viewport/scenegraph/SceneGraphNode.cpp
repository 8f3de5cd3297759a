/*
 * Keeps counted references down to the children and content but a plain pointer up to the parent,
 * so a child that leaves the list has that pointer cleared while a reference to it is still held.
 * World transform and viewport are looked up by climbing the parents at each call, which relies on
 * CanAdopt refusing a child that would close a ring. A pick runs content first, then the children
 * in list order, with one hit list shared by the whole walk. The children get the world ray
 * unchanged because each composes its own way up to the root.
 */
#include "scenegraph/SceneGraphNode.h"

#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/ViewportEvent3D.h"
#include "Voxadel/IPhysicController.h"
#include "scenegraph/LocalRay.h"
#include "scenegraph/SceneGraphEventHandler.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint2f;
using Math::CPoint3f;

CSceneGraphNode::CSceneGraphNode() : m_handler(new CSceneGraphEventHandler(this)) {
  // The handler starts with its creator's reference; the AutoPtr took its own.
  m_handler->Release();
}

CSceneGraphNode::~CSceneGraphNode() {
  OrphanAll(m_children);
  ReleaseContentOwnership();
}

void CSceneGraphNode::ReleaseContentOwnership() {
  AutoPtr<INodeContent> nodeContent = m_content;
  // The content can outlive the node and may have been given to another one since; only an owner
  // pointer that still names this node is cleared.
  if (nodeContent != nullptr && nodeContent->GetOwnerNode() == this) nodeContent->SetOwnerNode(nullptr);
}

void CSceneGraphNode::SetContent(Render::IRenderSystemClient* content) {
  m_content = content;
  // ReadHullBox writes the box only when the content has a box hull, so without this the box of
  // the former content would stay.
  m_box.SetEmpty();
  if (AutoPtr<INodeContent> nodeContent = m_content; nodeContent != nullptr) nodeContent->SetOwnerNode(this);
  ReadHullBox();
}

void CSceneGraphNode::ReadHullBox() {
  AutoPtr<Voxadel::IPhysicController> controller = m_content;
  if (controller == nullptr) return;
  AutoPtr<Voxadel::IBoxHull> boxHull = controller->GetHullObject(Voxadel::IBoxHull::iid);
  if (boxHull != nullptr) boxHull->GetBox(m_box.min, m_box.max);
}

bool CSceneGraphNode::CanAdopt(ISceneGraphNode* child) {
  if (child == nullptr) return false;
  // Starts at this node, so a node cannot adopt itself either. With A above B, B refuses A:
  // otherwise GetWorldTransform would recurse from one to the other without end.
  for (ISceneGraphNode* above = this; above != nullptr; above = above->GetParent())
    if (above == child) return false;
  return true;
}

void CSceneGraphNode::AddChild(ISceneGraphNode* child) {
  if (!CanAdopt(child)) return;
  m_children.emplace_back(child);
  child->SetParent(this);
}

ISceneGraphNode* CSceneGraphNode::GetChild(ULong index) {
  return index < m_children.size() ? m_children[index].Get() : nullptr;
}

void CSceneGraphNode::SetChild(ULong index, ISceneGraphNode* child) {
  if (index >= m_children.size() || !CanAdopt(child)) return;
  // Held until the new child is in place: the list may hold the only reference of the old one.
  AutoPtr<ISceneGraphNode> replaced = m_children[index];
  m_children[index] = child;
  // Scans the list with the new child already in place: a child set over itself is found still
  // held and keeps its parent.
  OrphanUnlessHeld(replaced);
  child->SetParent(this);
}

bool CSceneGraphNode::RemoveChild(ISceneGraphNode* child) {
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    if (it->Get() != child) continue;
    AutoPtr<ISceneGraphNode> removed = *it;
    m_children.erase(it);
    OrphanUnlessHeld(removed);
    ClearViewportSelection();
    return true;
  }
  return false;
}

void CSceneGraphNode::RemoveAllChildren() {
  ClearViewportSelection();
  Children removed;
  // The list is emptied before a parent pointer is touched, and the local list keeps the children
  // alive until all are orphaned.
  removed.swap(m_children);
  OrphanAll(removed);
}

void CSceneGraphNode::Orphan(ISceneGraphNode* child) {
  if (child != nullptr && child->GetParent() == this) child->SetParent(nullptr);
}

void CSceneGraphNode::OrphanUnlessHeld(ISceneGraphNode* child) {
  for (const auto& held : m_children)
    if (held.Get() == child) return;
  Orphan(child);
}

void CSceneGraphNode::OrphanAll(const Children& children) {
  for (const auto& child : children) Orphan(child);
}

void CSceneGraphNode::ClearViewportSelection() {
  if (IViewport* viewport = GetViewport()) viewport->ClearSelection();
}

const Math::CTransformf* CSceneGraphNode::GetWorldTransform() {
  // Composed again at each call, so a moved ancestor needs no notice to its descendants. The
  // pointer returned is to m_world, which the next call overwrites.
  m_world = m_parent != nullptr ? Math::Compose(m_local, *m_parent->GetWorldTransform()) : m_local;
  return &m_world;
}

void CSceneGraphNode::GetBoundingBox(Math::CAABBox& box) {
  ReadHullBox();
  box.SetEmpty();
  if (m_box.IsValid()) box = m_box.GetTransformed(m_local);
  for (const auto& child : m_children) {
    Math::CAABBox childBox;
    child->GetBoundingBox(childBox);
    box.Merge(childBox);
  }
}

IViewport* CSceneGraphNode::GetViewport() {
  if (m_viewport != nullptr) return m_viewport;
  return m_parent != nullptr ? m_parent->GetViewport() : nullptr;
}

ULong CSceneGraphNode::GetNumSubObjects(ICommon*) {
  return static_cast<ULong>(m_children.size()) + (m_content != nullptr ? 1 : 0);
}

void CSceneGraphNode::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf& transform) {
  // With two children and a content, indexes 0 and 1 are the children and 2 is the content,
  // matching GetNumSubObjects. Without a content, an index past the children leaves the client as
  // the caller set it.
  if (index < m_children.size()) {
    client = static_cast<Render::IRenderSystemClient*>(m_children[index]->GetInterface(Render::IRenderSystemClient::iid));
  } else if (m_content != nullptr) {
    client = m_content;
  }
  transform = m_local;
}

AutoPtr<I3DEventHandler> CSceneGraphNode::GetHandler() { return m_locked ? nullptr : m_handler; }

bool CSceneGraphNode::IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                                   const CPoint2f& pixel, ViewportEvent3D* event) {
  // Set before the content is asked; each child node then overwrites it with itself.
  if (event != nullptr) event->node = this;
  bool hit = m_content != nullptr && IntersectContent(hits, origin, direction, pixel, event);
  for (const auto& child : m_children) {
    AutoPtr<IIntersectable> intersectable = child;
    if (intersectable != nullptr && intersectable->IntersectRay(hits, origin, direction, pixel, event)) hit = true;
  }
  return hit;
}

bool CSceneGraphNode::IntersectContent(HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                                       const CPoint2f& pixel, ViewportEvent3D* event) {
  AutoPtr<IIntersectable> intersectable = m_content;
  if (intersectable == nullptr) return false;
  const CLocalRay local = RayInFrame(*GetWorldTransform(), origin, direction);
  // The count, not the content's answer, decides whether there was a hit, so an entry appended
  // earlier by another node is not relabelled.
  const size_t before = hits.size();
  intersectable->IntersectRay(hits, local.origin, local.direction, pixel, event);
  if (hits.size() <= before) return false;
  hits.back().node = this;
  return true;
}

bool CSceneGraphNode::IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                                         ViewportEvent3D* event) {
  if (event != nullptr) event->node = this;
  bool hit = false;
  if (AutoPtr<IIntersectable> intersectable = m_content; intersectable != nullptr) {
    const size_t before = hits.size();
    hit = intersectable->IntersectRectangle(hits, corner1, corner2, event);
    // A content that answers true without a hit of its own must not relabel an earlier one.
    if (hit && hits.size() > before) hits.back().node = this;
  }
  for (const auto& child : m_children) {
    AutoPtr<IIntersectable> intersectable = child;
    if (intersectable != nullptr && intersectable->IntersectRectangle(hits, corner1, corner2, event)) hit = true;
  }
  return hit;
}

}  // namespace Mirevo
