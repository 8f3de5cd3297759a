/*
 * Edits a polyline by handing the work to one of two helpers: a private default tool that moves
 * and selects points, or a line selector that finds where to insert one. m_currentTarget receives
 * the mouse and m_currentNotifier is the one listened to; Target changes them together and SetMode
 * chooses the pair. Reports from the current helper come back through Notify, which passes them on
 * under this tool's own slots and carries out insertions and deletions. After either, the tool
 * returns to select-and-drag mode and so to the private tool.
 */
#include "tools/lineedition/PolylineEditionTool.h"

#include "Mirevo/ILineSelector.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Voxadel/IGrob.h"
#include "tools/InterfaceOf.h"
#include "tools/editionobjects/ViewportRecord.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// The slots of the current notifier the tool listens to, whichever it has.
constexpr const char* kHeardSlots[] = {"UpdateTool",  "PreUpdateTool", "PostUpdateTool", "Update",
                                       "BeginUpdate", "FinishUpdate",  "SelectionUpdate"};

bool Is(const FastString& key, const char* name) { return key == FastString(name); }

}  // namespace

// The selector is only loaded here; it becomes the target once SetMode asks for insertion.
void C3DPolylineEditionTool::Init() {
  CBaseLineEditionTool::Init();
  m_selectorGrob = LoadEditionObject(kLineSelectorFile, "LineSelector.Grob.qxx");
  m_lineSelector = As<ILineSelector>(m_selectorGrob);
  m_selectorAction = As<IToolAction>(m_selectorGrob);
  m_selectorNotifier = As<Core::INotifier>(m_selectorGrob);
}

bool C3DPolylineEditionTool::IsCurveSupported(I3DCurve* curve) {
  return curve != nullptr && curve->GetInterface(I3DPolyline::iid) != nullptr;
}

// ==== The private tool ====

void C3DPolylineEditionTool::InitializeTool(IToolsFactory* factory) {
  CBaseLineEditionTool::InitializeTool(factory);
  ITool* tool = m_toolsKernel != nullptr
                    ? m_toolsKernel->GetToolName("LinesToolsFactory", "LineEditionTools", "3DDefaultLineEditionTool")
                    : nullptr;
  // Before the pointers change, because Disconnect works on m_currentNotifier. If the kernel has
  // no such tool they become null, and the other methods test for that.
  Disconnect();
  m_privateTool = As<ILineEditionTool>(tool);
  m_privateAction = As<IToolAction>(tool);
  m_privateNotifier = As<Core::INotifier>(tool);
  m_currentTarget = m_privateAction;
  m_currentNotifier = m_privateNotifier;
}

void C3DPolylineEditionTool::TargetPrivateTool() { Target(m_privateAction, m_privateNotifier); }

// Leaves the old notifier but doesn't listen to the new one: a caller that wants reports has to
// call Connect afterwards.
void C3DPolylineEditionTool::Target(IToolAction* target, Core::INotifier* notifier) {
  Disconnect();
  m_currentTarget = target;
  m_currentNotifier = notifier;
}

// For example, with a curve in edition mode 2, this tool saved 2 and the private tool saved 0.
// Finalizing writes 0 and then 2; the other order would leave the curve at 0.
void C3DPolylineEditionTool::FinalizeTool() {
  // The private tool goes first: it saved the edition mode this tool had already set to 0.
  if (m_privateTool != nullptr) m_privateTool->FinalizeTool();
  RestoreCurve();
  CBaseLineEditionTool::FinalizeTool();
}

void C3DPolylineEditionTool::SetCurve(I3DCurve* curve) {
  // Runs before the private tool's SetCurve so that the curve's real edition mode is saved here,
  // before it is set to 0.
  CBaseLineEditionTool::SetCurve(curve);
  if (m_curve == nullptr || m_privateTool == nullptr) return;
  m_privateTool->SetCurve(curve);
  TargetPrivateTool();
  Connect();
}

void C3DPolylineEditionTool::SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) {
  CBaseLineEditionTool::SetCoordRefPlane(centre, side, up);
  if (m_privateTool != nullptr) m_privateTool->SetCoordRefPlane(centre, side, up);
}

void C3DPolylineEditionTool::SetKnotPoint(ULong index, const CPoint3f& point) {
  if (m_privateTool != nullptr) m_privateTool->SetKnotPoint(index, point);
}

AutoPtr<Voxadel::IHull> C3DPolylineEditionTool::GetHullObject(Long kind) {
  // The private tool's hull is preferred, as the control points are held there; this tool's own
  // hull serves when it offers none.
  auto* privateHull = As<Voxadel::IPhysicController>(m_privateTool);
  return privateHull != nullptr ? privateHull->GetHullObject(kind) : CBaseLineEditionTool::GetHullObject(kind);
}

void C3DPolylineEditionTool::SetMode(ToolEditionMode mode) {
  m_mode = mode;
  if (mode == eToolModeInsertPoint) {
    Target(m_selectorAction, m_selectorNotifier);
    // The selector gets the curve on each switch to insertion, so it works on the one bound now.
    // The private tool isn't told of this mode and keeps its previous one.
    if (m_lineSelector != nullptr) m_lineSelector->SetCurve(m_curve);
  } else {
    TargetPrivateTool();
    if (m_privateAction != nullptr) m_privateAction->SetMode(mode);
  }
  // Target has dropped the old listeners, so without this call no report from the new helper would
  // arrive.
  Connect();
}

// ==== Connections ====

void C3DPolylineEditionTool::Connect() {
  Disconnect();
  if (m_currentNotifier == nullptr) return;
  for (const char* name : kHeardSlots) {
    ULong slot = 0;
    // The two helpers offer different slots, so a missing name is passed over and not raised as an
    // error.
    if (m_currentNotifier->ExistSlot(name, slot)) m_currentNotifier->AddListener(slot, this, Core::INotifier::eDefaultPriority);
  }
}

void C3DPolylineEditionTool::Disconnect() { StopListening(m_currentNotifier, kHeardSlots); }

// ==== Mouse ====

void C3DPolylineEditionTool::Forward(void (IToolAction::*operation)(CNotificationInfo*), CNotificationInfo* info) {
  // Mouse events are dropped while no curve is bound or the current helper has no mouse side.
  if (m_curve == nullptr || m_currentTarget == nullptr) return;
  COwnerFrameRecord record = InOwnerFrame(info);
  (m_currentTarget->*operation)(record.Get());
}

void C3DPolylineEditionTool::OnMouseDown(CNotificationInfo* info) {
  // Copied before forwarding, because the forwarded press can lead to OnLinePress, which replays
  // it and gets no viewport record of its own.
  if (const CViewportNotificationInfo* press = ViewportRecord(info)) m_pressEvent.emplace(*press);
  Forward(&IToolAction::OnMouseDown, info);
}

void C3DPolylineEditionTool::OnMouseMove(CNotificationInfo* info) { Forward(&IToolAction::OnMouseMove, info); }

void C3DPolylineEditionTool::OnMouseUp(CNotificationInfo* info) { Forward(&IToolAction::OnMouseUp, info); }

void C3DPolylineEditionTool::OnReset(CNotificationInfo* info) { Forward(&IToolAction::OnReset, info); }

// ==== Drawing ====

CBaseLineEditionTool::ULong C3DPolylineEditionTool::GetNumSubObjects(ICommon*) {
  // One sub-object is enough: the private tool in turn lists the curve, the control points and the
  // rectangle.
  return m_curve != nullptr && As<IRenderSystemClient>(m_privateTool) != nullptr ? 1 : 0;
}

void C3DPolylineEditionTool::GetSubObject(ULong, IRenderSystemClient*& client, CTransformf&) {
  client = As<IRenderSystemClient>(m_privateTool);
}

// ==== What the private tool and the line selector report ====

Core::INotifyListener::ListenerRetInfo C3DPolylineEditionTool::Notify(const FastString& key, Core::INotifier* notifier,
                                                                       CNotificationInfo* info) {
  CLinesEditionToolsNotificationInfo* record = EditionRecord(info);
  // Only the current helper is heard. Keys not handled below, such as "SelectionUpdate", go on to
  // the base alone.
  if (record != nullptr && notifier == m_currentNotifier && m_curve != nullptr) {
    if (Is(key, "Update")) SendOnSlot(eUpdate, record);
    else if (Is(key, "BeginUpdate")) SendOnSlot(eBeginUpdate, record);
    else if (Is(key, "FinishUpdate")) OnFinishUpdate(*record);
    else if (Is(key, "PreUpdateTool")) OnLinePress(*record);
  }
  return CBaseLineEditionTool::Notify(key, notifier, info);
}

void C3DPolylineEditionTool::OnFinishUpdate(CLinesEditionToolsNotificationInfo& record) {
  if (m_mode == eToolModeDeletePoints) {
    // The private tool's UpdateTool updates the curve and rebuilds the control points, so their
    // indices match the shortened polyline.
    DeleteListedPoints(record.indices, [this] { m_privateTool->UpdateTool(); });
    SetMode(eToolModeSelectAndDrag);
  }
  SendOnSlot(eFinishUpdate, &record);
}

void C3DPolylineEditionTool::OnLinePress(CLinesEditionToolsNotificationInfo& record) {
  // An empty list means the press selected nothing, so no edit begins.
  if (record.indices.empty()) return;
  // With fewer than two points there is no segment to split; the press is then still reported as
  // "BeginUpdate", without an insertion.
  if (m_mode == eToolModeInsertPoint && m_privateTool != nullptr && m_curve->GetNumPoints() >= 2) {
    m_curve->InsertPoint(record.segment, record.point);
    // The selector is reset while it is still the target's owner of the press, before SetMode
    // turns the mouse over to the private tool.
    if (m_selectorAction != nullptr) m_selectorAction->OnReset(m_pressEvent ? &*m_pressEvent : nullptr);
    m_privateTool->UpdateTool();
    // Must precede the replayed press: it makes the private tool the target, and its control
    // points already include the new point.
    SetMode(eToolModeSelectAndDrag);
    // The same press now grabs the new point.
    if (m_pressEvent) Forward(&IToolAction::OnMouseDown, &*m_pressEvent);
  }
  SendOnSlot(eBeginUpdate, &record);
}

}  // namespace Mirevo
