/*
 * Keeps a collection of control points in step with the curve's points, index for index.
 * BuildEditionObject copies the curve into the collection; the mouse moves the collection's
 * points, and CopyListedPointsIntoCurve brings them back. Reports arrive in Notify, which hands
 * them to the derived tool's hooks. Init must have loaded the collection before a curve is bound,
 * or there is nothing to build.
 */
#include "tools/lineedition/ControlPointsEditionTool.h"

#include <limits>

#include "ErrorHandler.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Voxadel/IGrob.h"
#include "tools/InterfaceOf.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// In the order of PointsSlot: PointsSlotOf turns a name's position into the enum value, so
// "PreUpdateTool" at position 1 becomes ePreUpdateTool.
constexpr const char* kPointsSlotNames[] = {"UpdateTool", "PreUpdateTool", "PostUpdateTool"};
constexpr ULong kControlPointColor = 0xff00ff00;

}  // namespace

void CControlPointsEditionTool::Init() {
  CBaseLineEditionTool::Init();
  TakeControlPoints(LoadEditionObject(kControlPointsFile, "GrobPointsCollection.Grob.qxx"));
}

void CControlPointsEditionTool::TakeControlPoints(ICommon* object) {
  // Has to run while m_pointsNotifier still points to the old object, or this tool would stay
  // registered there.
  Disconnect();
  m_pointsGrob = As<Voxadel::IGrob>(object);
  m_points = As<IPointsCollection>(object);
  // This pointer and the notifier below are plain ones; they stay valid only as long as the owning
  // pointers above keep the object alive.
  m_pointsAction = As<IToolAction>(object);
  m_pointsNotifier = As<Core::INotifier>(object);
}

CControlPointsEditionTool::PointsSlot CControlPointsEditionTool::PointsSlotOf(const FastString& key) {
  for (int slot = 0; slot < ePointsSlotCount; ++slot) {
    if (key == FastString(kPointsSlotNames[slot])) return static_cast<PointsSlot>(slot);
  }
  return ePointsSlotCount;
}

Core::INotifyListener::ListenerRetInfo CControlPointsEditionTool::Notify(const FastString& key,
                                                                          Core::INotifier* notifier,
                                                                          CNotificationInfo* info) {
  CLinesEditionToolsNotificationInfo* record = EditionRecord(info);
  // The sender is compared as well as the key, so a slot of the same name on another notifier
  // doesn't reach the hooks.
  if (record != nullptr && notifier == m_pointsNotifier && m_curve != nullptr) {
    switch (PointsSlotOf(key)) {
      case eUpdateTool: OnPointsUpdate(*record); break;
      case ePreUpdateTool: OnPointsPress(*record); break;
      case ePostUpdateTool: OnPointsRelease(*record); break;
      default: break;
    }
  }
  return CBaseLineEditionTool::Notify(key, notifier, info);
}

// ==== Control points ====

void CControlPointsEditionTool::BuildEditionObject() {
  if (m_curve == nullptr || m_points == nullptr) return;
  const ULong n = m_curve->GetNumPoints();
  m_points->SetNumPoints(n);
  // Indices selected earlier may name other points, or none, once the count has changed.
  m_points->ClearSelection();
  for (ULong i = 0; i < n; ++i) {
    m_points->SetPoint(i, m_curve->GetPoint(i));
    m_points->SetPointColor(i, kControlPointColor);
  }
  m_points->Update();
  m_points->CreateRenderBuffers();
}

void CControlPointsEditionTool::UpdateBoundingBox() {
  constexpr float kHuge = std::numeric_limits<float>::max();
  Math::CAABBox box;
  // Starts inverted so that the first merged point sets both corners: (1,2,3) and then (4,0,3)
  // give min (1,0,3) and max (4,2,3). With no points the box stays inverted.
  box.min = CPoint3f{kHuge, kHuge, kHuge};
  box.max = CPoint3f{-kHuge, -kHuge, -kHuge};
  const ULong n = m_points != nullptr ? m_points->GetNumPoints() : 0;
  for (ULong i = 0; i < n; ++i) {
    if (const CPoint3f* point = m_points->GetPoint(i)) box.Merge(*point);
  }
  m_boundingBox = box;
  m_hull.SetBox(box);
  m_boxDirty = false;
}

void CControlPointsEditionTool::CopyListedPointsIntoCurve(const CLinesEditionToolsNotificationInfo& record) {
  for (std::uint32_t index : record.indices) {
    // An index the collection has no point for is skipped. The curve is updated once after the
    // loop rather than for each point.
    if (const CPoint3f* moved = m_points->GetPoint(index)) m_curve->SetPoint(index, *moved);
  }
  m_curve->Update();
}

void CControlPointsEditionTool::DeleteListedPointsAndRebuild(const CLinesEditionToolsNotificationInfo& record) {
  // The curve is updated before the rebuild reads its points, so control point i stands for curve
  // point i again.
  DeleteListedPoints(record.indices, [this] {
    m_curve->Update();
    BuildEditionObject();
  });
}

void CControlPointsEditionTool::ForwardToControlPoints(void (IToolAction::*operation)(CNotificationInfo*),
                                                       CNotificationInfo* info) {
  if (m_pointsAction == nullptr) return;
  // The record may own the copy that Get() hands out, so it has to live until the call returns.
  COwnerFrameRecord record = InOwnerFrame(info);
  (m_pointsAction->*operation)(record.Get());
}

// ==== Connections ====

void CControlPointsEditionTool::Connect() {
  Disconnect();
  if (m_pointsNotifier == nullptr) return;
  for (int slot = 0; slot < ePointsSlotCount; ++slot) {
    // All slots are looked up before any listener is added, so a missing one is reported before
    // anything is attached.
    if (!m_pointsNotifier->ExistSlot(kPointsSlotNames[slot], m_pointsSlotIDs[slot]))
      Raise(::Format("%s can't get the %s slot in grob.", GetName(), kPointsSlotNames[slot]));
  }
  for (int slot = 0; slot < ePointsSlotCount; ++slot)
    m_pointsListenerHandles[slot] = m_pointsNotifier->AddListener(m_pointsSlotIDs[slot], this, Core::INotifier::eDefaultPriority);
}

void CControlPointsEditionTool::Disconnect() { StopListening(m_pointsNotifier, kPointsSlotNames); }

// ==== Tool operations ====

void CControlPointsEditionTool::FinalizeTool() {
  // Must come first: the base forgets the node content that RestoreCurve needs to put the curve
  // back.
  RestoreCurve();
  CBaseLineEditionTool::FinalizeTool();
}

void CControlPointsEditionTool::SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) {
  CBaseLineEditionTool::SetCoordRefPlane(centre, side, up);
  CCoordRefPlaneProperties::WriteOn(m_pointsGrob, centre, side, up);
}

// ==== Drawing ====

CControlPointsEditionTool::ULong CControlPointsEditionTool::GetNumSubObjects(ICommon*) {
  if (m_curve == nullptr) return 0;
  // The count and the indices in GetSubObject belong together: 0 is the curve, 1 the control
  // points, and 2, the rectangle, is asked for only when the count is 3.
  return m_rectangleActive && m_selectionRectangle != nullptr ? 3 : 2;
}

void CControlPointsEditionTool::GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf&) {
  switch (index) {
    case 0: client = CurveClient(); return;
    case 1: client = As<IRenderSystemClient>(m_points); return;
    default: client = As<IRenderSystemClient>(m_selectionRectangle); return;
  }
}

}  // namespace Mirevo
