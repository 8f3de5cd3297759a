// The mold as a scene object: drawn, boxed, picked and notified through its line collection.
#include "mold/Mold.h"

namespace Mirevo {

using namespace Varnoth;

// ==== Drawing ====

void CMold::SetDirty(bool announce) {
  m_meshStale = true;
  m_announceRebuild = announce;
}

// The collection's line mesh is rebuilt at the first draw after SetDirty; the mold's listeners
// (the mold pipeline) hear of it when SetDirty asked for it. Before a load there is nothing to draw.
void CMold::GetSubObject(ULong, Render::IRenderSystemClient*& client, CTransformf&) {
  client = nullptr;
  if (m_content.lines == nullptr) return;
  if (m_meshStale) {
    m_content.lines->Build();
    if (m_announceRebuild) SendNotification("UpdateMesh", nullptr);
    m_meshStale = false;
  }
  client = static_cast<Render::IRenderSystemClient*>(m_content.lines->GetInterface(Render::IRenderSystemClient::iid));
}

// ==== Box and hull ====

const Math::CAABBox* CMold::GetBoundingBox() {
  m_box.SetEmpty();
  if (m_content.lines == nullptr) return &m_box;
  float box[6];
  m_content.lines->GetBox(box);
  m_box = Math::CAABBox({box[0], box[1], box[2]}, {box[3], box[4], box[5]});
  return &m_box;
}

void CMold::UpdateHull() {
  if (m_content.lines == nullptr) return;
  const Math::CAABBox& box = *GetBoundingBox();
  m_hull->SetBox(box.min, box.max);
}

AutoPtr<Voxadel::IHull> CMold::GetHullObject(Long kind) {
  if (kind != Voxadel::IBoxHull::iid) return nullptr;
  UpdateHull();
  return AutoPtr<Voxadel::IHull>(m_hull);
}

// ==== Picking ====

bool CMold::IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                         ViewportEvent3D* event) {
  if (m_linesIntersectable == nullptr) return false;
  HitList collectionHits;
  m_linesIntersectable->IntersectRay(collectionHits, origin, direction, pixel, event);
  return HitAsOne(hits, collectionHits);
}

bool CMold::IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                               ViewportEvent3D* event) {
  if (m_linesIntersectable == nullptr) return false;
  HitList collectionHits;
  m_linesIntersectable->IntersectRectangle(collectionHits, corner1, corner2, event);
  return HitAsOne(hits, collectionHits);
}

// Whatever curves were hit, the viewport picks the mold, so that its events come to the mold's
// handler.
bool CMold::HitAsOne(HitList& hits, const HitList& collectionHits) {
  if (collectionHits.empty()) return false;
  hits.emplace_back(collectionHits.front().distance, static_cast<ISensitive*>(this));
  return true;
}

// ==== Notifications ====

// The list is current before the mold's listeners hear the change.
void CMold::GetNotification(const char* name, CNotificationParameters* params) {
  CopySelection();
  SendNotification(name, params);
}

}  // namespace Mirevo
