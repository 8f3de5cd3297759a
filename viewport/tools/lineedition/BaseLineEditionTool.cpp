/*
 * Holds what the line edition tools share: binding a curve, standing in for it in its scene node,
 * the reference plane, the box hull and the slots on which edits are reported. SetCurve saves the
 * curve's edition mode and builds the edition object, ActivateTool swaps the tool into the node,
 * and RestoreCurve undoes both. Derived tools supply the edition object and the box, and they call
 * Init here first because loading an edition object needs the kernel and grob manager it fetches.
 */
#include "Mirevo/BaseLineEditionTool.h"

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobManager.h"
#include "Voxadel/PropertyTypes.h"
#include "tools/InterfaceOf.h"
#include "tools/ToolGrobBasics.h"
#include "tools/editionobjects/ViewportRecord.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kEditionRectangleClass = 194336;
// In the order of the ToolSlot values: the constructor stores the slot created from name i at
// index i, and SendOnSlot looks it up there.
constexpr const char* kSlotNames[] = {"BeginUpdate", "Update", "FinishUpdate", "SelectionUpdate"};

}  // namespace

// ==== Construction ====

CBaseLineEditionTool::CBaseLineEditionTool() {
  // May stay null when the class can't be created, so users of the rectangle test it first.
  m_selectionRectangle = AutoPtr<IToolAction>(Core::CreateObjectByImplID(kEditionRectangleClass));
  for (int slot = 0; slot < eToolSlotCount; ++slot) m_slotIDs[slot] = CreateNotifySlot(kSlotNames[slot]);
  m_boundingBox.min = m_boundingBox.max = CPoint3f{};
  m_hull.Create(this, "A line edition tool needs the box hull (class 300110)");
  m_boxDirty = true;
}

CBaseLineEditionTool::~CBaseLineEditionTool() = default;

ICommon* CBaseLineEditionTool::GetInterface(Long id) {
  if (id == ITool::iid) return static_cast<ILineEditionTool*>(this);
  return Base::GetInterface(id);
}

void CBaseLineEditionTool::Init() {
  Base::Init();
  const CToolServices services = InitToolGrob(*this, m_plane);
  m_toolsKernel = services.toolsKernel;
  m_grobManager = services.grobManager;
}

Core::INotifyListener::ListenerRetInfo CBaseLineEditionTool::Notify(const FastString& key, Core::INotifier* notifier,
                                                                     CNotificationInfo* info) {
  RereadPlaneOnSetProp(*this, m_plane, key, info);
  // The box is computed lazily: edits only set m_boxDirty, and the next hull request recomputes it
  // here, before the base handles that request.
  if (key == FastString(Voxadel::kGetBoxHullSlot) && m_boxDirty) {
    UpdateBoundingBox();
    m_boxDirty = false;
  }
  return Base::Notify(key, notifier, info);
}

// ==== The curve ====

void CBaseLineEditionTool::SetCurve(I3DCurve* curve) {
  // Set before BuildEditionObject, which reads the points from m_curve. A null curve only unbinds;
  // giving the old curve its edition mode back is RestoreCurve's work.
  m_curve = curve;
  if (m_curve == nullptr) return;
  BuildEditionObject();
  if (auto* editionMode = As<IEditionMode>(m_curve)) {
    m_savedEditionMode = editionMode->GetEditionMode();
    // The curve hides its own control points while the tool edits it.
    editionMode->SetEditionMode(EditionModeType{0});
  }
  m_curve->Update();
  UpdateBoundingBox();
  // Whatever content was remembered for an earlier curve is dropped, so ActivateTool has to come
  // after SetCurve.
  m_nodeContent.Forget();
}

void CBaseLineEditionTool::ActivateTool() {
  if (m_curve == nullptr) return;
  // The tool takes the curve's place in the node, which is why a tool has to offer the curve among
  // its own sub-objects to keep it drawn.
  ChangeNodeContent(CurveClient());
  m_selectedCount = 0;
}

void CBaseLineEditionTool::FinalizeTool() {
  m_nodeContent.Forget();
  Disconnect();
}

void CBaseLineEditionTool::RestoreCurve() {
  if (m_curve == nullptr) return;
  if (auto* editionMode = As<IEditionMode>(m_curve)) editionMode->SetEditionMode(m_savedEditionMode);
  // With the curve cleared, a second call returns at the top and can't write the saved mode again.
  m_curve = nullptr;
  RestoreContent();
}

CBaseLineEditionTool::CPoint3f CBaseLineEditionTool::GetKnotPoint(ULong index) {
  return m_curve != nullptr ? m_curve->GetPoint(index) : CPoint3f{};
}

void CBaseLineEditionTool::UpdateTool() {
  if (m_curve != nullptr) m_curve->Update();
}

Render::IRenderSystemClient* CBaseLineEditionTool::CurveClient() const { return As<IRenderSystemClient>(m_curve); }

// ==== The plane ====

// Before Init the grob has no such properties: writes do nothing, reads give the copies.
void CBaseLineEditionTool::SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) {
  m_plane.Write(*this, centre, side, up);
}

void CBaseLineEditionTool::GetCoordRefPlane(CPoint3f& centre, CPoint3f& side, CPoint3f& up) {
  m_plane.Read(*this, centre, side, up);
}

// ==== Node content, connections, cursors ====

void CBaseLineEditionTool::ChangeNodeContent(IRenderSystemClient* content) {
  m_nodeContent.ChangeNodeContent(content, static_cast<IRenderSystemClient*>(this));
}

void CBaseLineEditionTool::RestoreContent() { m_nodeContent.RestoreContent(static_cast<ILineEditionTool*>(this)); }

void CBaseLineEditionTool::Disconnect() { m_hull.StopListening(); }

void CBaseLineEditionTool::SetSelectionCursor() { ShowCrossCursor(m_toolsKernel, m_cursorSet); }

void CBaseLineEditionTool::RestoreCursor() { ShowArrowCursor(m_toolsKernel, m_cursorSet); }

// ==== Helpers for the tools ====

CBaseLineEditionTool::COwnerFrameRecord::COwnerFrameRecord(CNotificationInfo* info, ISceneGraphNode* owner)
    : m_original(info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (owner == nullptr || event == nullptr) return;
  // The node is changed in a copy, so the caller's record keeps its own. Without an owner or a
  // viewport record there is no copy, only the original pointer.
  m_copy.emplace(*event);
  m_copy->node = owner;
}

void CBaseLineEditionTool::SendOnSlot(ToolSlot slot, CLinesEditionToolsNotificationInfo* record) {
  NotifyListeners(m_slotIDs[slot], record);
}

// Removes this listener from the named slots. One slot may hold it several times, so the loop asks
// for a handle and removes it until none is left; names the notifier lacks are skipped.
void CBaseLineEditionTool::StopListening(Core::INotifier* notifier, std::span<const char* const> slotNames) {
  if (notifier == nullptr) return;
  for (const char* name : slotNames) {
    ULong slot = 0;
    ULong handle = 0;
    if (!notifier->ExistSlot(name, slot)) continue;
    while (notifier->IsConnected(slot, this, handle)) notifier->RemoveListener(handle);
  }
}

CLinesEditionToolsNotificationInfo* CBaseLineEditionTool::EditionRecord(CNotificationInfo* info) {
  // The class ID is checked before the cast, because Notify also receives records of other types.
  // Null tells the caller to leave the record to the base.
  if (info == nullptr || info->m_uiCID != CLinesEditionToolsNotificationInfo::CID) return nullptr;
  return static_cast<CLinesEditionToolsNotificationInfo*>(info);
}

AutoPtr<Voxadel::IGrob> CBaseLineEditionTool::LoadEditionObject(const char* file, const char* instanceName) {
  auto* kernelGrob = As<Voxadel::IGrob>(m_toolsKernel);
  AutoPtr<Voxadel::IGrob> grob;
  if (m_grobManager != nullptr && kernelGrob != nullptr)
    m_grobManager->LoadInstance(grob, kernelGrob->GetInstanceID(), file, instanceName, 0);
  // A missing kernel or grob manager also ends here, since the grob then stays null.
  if (grob == nullptr) Raise(::Format("%s can't load its edition object %s.", GetName(), file));
  return grob;
}

}  // namespace Mirevo
