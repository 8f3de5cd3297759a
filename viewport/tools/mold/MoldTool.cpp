/*
 * Common ground of the mold tools: it holds the mold being edited, the reference plane, the
 * notification slots and the hull used for picking. Setting a mold builds the edition object and
 * its box; activating the tool then puts the mold's render client into the node content. The box
 * is refreshed lazily when a box hull is asked for, and finalizing drops the content state and
 * stops the hull's listening.
 */
#include "Mirevo/MoldTool.h"

#include "Kernel.h"
#include "Mirevo/IMold.h"
#include "tools/InterfaceOf.h"
#include "tools/ToolGrobBasics.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kEditionRectangleClass = 194336;
// Indexed by ToolSlot in the constructor, so the order must match that enum and there must be a
// name for each slot it counts.
constexpr const char* kSlotNames[] = {"BeginUpdate", "Update", "FinishUpdate"};

}  // namespace

// ==== Construction ====

CMoldTool::CMoldTool() {
  m_selectionRectangle = AutoPtr<IToolAction>(Core::CreateObjectByImplID(kEditionRectangleClass));
  for (int slot = 0; slot < eToolSlotCount; ++slot) m_slotIDs[slot] = CreateNotifySlot(kSlotNames[slot]);
  m_boundingBox.min = m_boundingBox.max = CPoint3f{};
  m_hull.Create(this, "A mold tool needs the box hull (class 300110)");
  // Makes the first box hull request compute the real box in place of the empty one at the origin.
  m_boxDirty = true;
}

CMoldTool::~CMoldTool() = default;

ICommon* CMoldTool::GetInterface(Long id) {
  // The cast fixes which sub-object answers for ITool; other ids go to the base.
  if (id == ITool::iid) return static_cast<IMoldTool*>(this);
  return Base::GetInterface(id);
}

void CMoldTool::Init() {
  Base::Init();
  const CToolServices services = InitToolGrob(*this, m_plane);
  m_toolsKernel = services.toolsKernel;
  m_grobManager = services.grobManager;
}

Core::INotifyListener::ListenerRetInfo CMoldTool::Notify(const FastString& key, Core::INotifier* notifier,
                                                          CNotificationInfo* info) {
  RereadPlaneOnSetProp(*this, m_plane, key, info);
  // The box is brought up to date before the base handles the notification, so the hull request is
  // not served from stale bounds. Clearing the flag avoids a recomputation on each later request.
  if (key == FastString(Voxadel::kGetBoxHullSlot) && m_boxDirty) {
    UpdateBoundingBox();
    m_boxDirty = false;
  }
  return Base::Notify(key, notifier, info);
}

// ==== The mold ====

void CMoldTool::SetMold(IMold* mold) {
  // Assigned before the two calls below, so that overrides of them see the new mold. A null mold
  // skips both, but the node content is forgotten either way.
  m_mold = mold;
  if (m_mold != nullptr) {
    BuildEditionObject();
    UpdateBoundingBox();
  }
  m_nodeContent.Forget();
}

void CMoldTool::ActivateTool() {
  if (m_mold == nullptr) return;
  ChangeNodeContent(MoldClient());
}

void CMoldTool::FinalizeTool() {
  m_nodeContent.Forget();
  Disconnect();
}

void CMoldTool::UpdateTool() {
  // The tool redraws nothing itself; it only marks the mold as changed.
  if (m_mold != nullptr) m_mold->SetDirty(true);
}

Render::IRenderSystemClient* CMoldTool::MoldClient() const { return As<IRenderSystemClient>(m_mold); }

// ==== The plane ====

// Before Init the grob has no such properties: writes do nothing, reads give the copies.
void CMoldTool::SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) {
  m_plane.Write(*this, centre, side, up);
}

void CMoldTool::GetCoordRefPlane(CPoint3f& centre, CPoint3f& side, CPoint3f& up) { m_plane.Read(*this, centre, side, up); }

// ==== Node content, hull, slots, cursors ====

void CMoldTool::ChangeNodeContent(IRenderSystemClient* content) {
  m_nodeContent.ChangeNodeContent(content, static_cast<IRenderSystemClient*>(this));
}

void CMoldTool::RestoreContent() { m_nodeContent.RestoreContent(static_cast<IMoldTool*>(this)); }

AutoPtr<Voxadel::IHull> CMoldTool::GetHullObject(Long kind) {
  // A hull taken from another object replaces the tool's own entirely: requests for a kind other
  // than the box get null and do not fall back to m_hull.
  if (m_takenHull != nullptr) return kind == Voxadel::IBoxHull::iid ? m_takenHull : AutoPtr<Voxadel::IHull>();
  return m_hull.GetHullObject(kind);
}

void CMoldTool::UseHullOf(Voxadel::IPhysicController* other) {
  m_takenHull = other != nullptr ? other->GetHullObject(Voxadel::IBoxHull::iid) : AutoPtr<Voxadel::IHull>();
  // With a taken hull in use, the tool's own one no longer needs to follow notifications.
  if (m_takenHull != nullptr) m_hull.StopListening();
}

void CMoldTool::Disconnect() { m_hull.StopListening(); }

void CMoldTool::SendOnSlot(ToolSlot slot, CNotificationInfo* record) { NotifyListeners(m_slotIDs[slot], record); }

void CMoldTool::SetSelectionCursor() { ShowCrossCursor(m_toolsKernel, m_cursorSet); }

void CMoldTool::RestoreCursor() { ShowArrowCursor(m_toolsKernel, m_cursorSet); }

}  // namespace Mirevo
