/*
 * Holds editable points with their colours and selection, draws them as sprites and turns mouse
 * events into picking, dragging and rectangle selection. A press picks and may start a drag, moves
 * continue it or the rectangle, and the release ends it; listeners hear "PreUpdateTool" and
 * "PostUpdateTool" around this. The plane comes from three grob properties, which Init binds and
 * Notify rereads. Point setters change only the arrays, so Update has to run before the sprites
 * show them.
 */
#include "tools/editionobjects/GrobPointsCollection.h"

#include <algorithm>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Math/MatrixOps.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/PropertyTypes.h"
#include "curves/common/OptionalMaterial.h"
#include "tools/editionobjects/ViewportRecord.h"
#include "tools/kernel/PublishedToolsKernel.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

constexpr const char kSpriteEffect[] = "Dat/Shaders/PointSprites.fx";
constexpr const char kSpritePicture[] = "Dat/Textures/halo.tga";
constexpr const char kCenterProperty[] = "Data.p3fCenter";
constexpr const char kSideProperty[] = "Data.p3fSideVector";
constexpr const char kUpProperty[] = "Data.p3fUpVector";

}  // namespace

CGrobPointsCollection::CGrobPointsCollection() {
  AutoPtr<Render::IMaterialResource> material = LoadOptionalMaterial(kSpriteEffect);
  if (material != nullptr) {
    if (Render::IMaterialParameters* parameters = material->GetParameters(); parameters != nullptr)
      parameters->SetParameterText("diffuseTexture", kSpritePicture);
  }
  // A null material is passed on as it is, so the points can be kept and edited without one.
  m_sprites.SetMaterial(material);
}

// ==== Grob ====

void CGrobPointsCollection::Init() {
  CBaseGrob::Init();
  const auto plane = [this](const char* name, const char* description, const CPoint3f& initial, ULong& handle) {
    // The handle is stored before the read because ReadPlaneProperty recognises a property by the
    // member handles. An existing property overrides the member's initial value; a new one starts
    // from it.
    if (!ExistProperty(name, &handle)) handle = AddProperty(name, description, initial, Voxadel::ePropertyModeDefault);
    ReadPlaneProperty(handle);
  };
  plane(kCenterProperty, "Centre of the coordinate-reference plane", m_center, m_centerHandle);
  plane(kSideProperty, "Side vector of the coordinate-reference plane", m_sideVector, m_sideHandle);
  plane(kUpProperty, "Up vector of the coordinate-reference plane", m_upVector, m_upHandle);
  SetInstanceName(GetName());
  // Once: an Init run again must not hear each change twice.
  auto* listener = static_cast<Core::INotifyListener*>(this);
  ULong connection = 0;
  if (!IsConnected("SetProp", listener, connection))
    AddListener("SetProp", listener, Core::INotifier::eDefaultPriority);
  // Needs all three vectors read. The saved frame is filled too, since a release can restore it
  // before any point was grabbed.
  ComputePlaneFrame(m_center);
  m_savedPlaneFrame = m_planeFrame;
  // An existing slot is reused, so Init run again keeps the same ids.
  const auto slot = [this](const char* name) {
    ULong id = 0;
    return ExistSlot(name, id) ? id : CreateNotifySlot(name);
  };
  m_updateSlot = slot("UpdateTool");
  m_preUpdateSlot = slot("PreUpdateTool");
  m_postUpdateSlot = slot("PostUpdateTool");
  m_toolsKernel = PublishedToolsKernel();
}

Core::INotifyListener::ListenerRetInfo CGrobPointsCollection::Notify(const FastString& key, Core::INotifier*,
                                                                     Core::CNotificationInfo* info) {
  if (info == nullptr || !(key == FastString("SetProp")) || info->m_uiCID != Voxadel::CGrobPropNotificationInfo::CID)
    return eContinue;
  // The CID test above makes this cast valid. The grobs are compared through ICommon below because
  // pointers to different bases of one object can differ.
  const auto& change = *static_cast<Voxadel::CGrobPropNotificationInfo*>(info);
  // Handles are per grob: only the own properties are the plane.
  if (change.m_pGrob != nullptr && change.m_pGrob->GetInterface(ICommon::iid) != GetInterface(ICommon::iid))
    return eContinue;
  if (change.m_uiHandle != m_centerHandle && change.m_uiHandle != m_sideHandle && change.m_uiHandle != m_upHandle)
    return eContinue;
  // Read first: the frame is computed from the copies, not from the properties.
  ReadPlaneProperty(change.m_uiHandle);
  ComputePlaneFrame(m_center);
  return eContinue;
}

// ==== Plane ====

void CGrobPointsCollection::ReadPlaneProperty(ULong handle) {
  if (handle == m_centerHandle) GetProperty(handle, m_center);
  else if (handle == m_sideHandle) GetProperty(handle, m_sideVector);
  else if (handle == m_upHandle) GetProperty(handle, m_upVector);
}

// World to plane: p goes to ((p - o)·side, (p - o)·up, (p - o)·normal).
void CGrobPointsCollection::ComputePlaneFrame(const CPoint3f& origin) {
  // The vectors are used as given, so side and up have to be perpendicular unit vectors for plane
  // coordinates to be true distances.
  const CPoint3f normal = Math::Cross(m_sideVector, m_upVector);
  const CPoint3f axes[3] = {m_sideVector, m_upVector, normal};
  for (int column = 0; column < 3; ++column) {
    m_planeFrame.basis.m[0][column] = axes[column].x;
    m_planeFrame.basis.m[1][column] = axes[column].y;
    m_planeFrame.basis.m[2][column] = axes[column].z;
  }
  // With side (1,0,0), up (0,1,0) and origin (2,3,0) this is (-2,-3,0), so world point (5,3,0)
  // goes to (3,0,0).
  m_planeFrame.translation = {-Math::Dot(origin, axes[0]), -Math::Dot(origin, axes[1]), -Math::Dot(origin, axes[2])};
}

// Column 2 is where ComputePlaneFrame puts the normal.
CPoint3f CGrobPointsCollection::PlaneNormal() const { return Math::Column(m_planeFrame.basis, 2); }

// ==== Points ====

void CGrobPointsCollection::SetNumPoints(ULong count) {
  // The three arrays keep one length, since an index means the same point in each. Shrinking from
  // 5 to 3 also takes indices 3 and 4 out of the lists below.
  m_points.resize(count, CPoint3f{});
  m_colors.resize(count, m_pointColor);
  m_selectedBits.resize(count, false);
  // Lists keep only the points that remain, so that no later drag writes past the points.
  const auto gone = [count](std::int32_t index) { return index < 0 || static_cast<ULong>(index) >= count; };
  std::erase_if(m_selection, gone);
  std::erase_if(m_selectionAtPress, gone);
  std::erase_if(m_hits, gone);
  m_sprites.SetNumPoints(count);
}

void CGrobPointsCollection::SetPoint(ULong index, const CPoint3f& point) {
  if (index < m_points.size()) m_points[index] = point;
}

void CGrobPointsCollection::SetPointColor(ULong index, ULong color) {
  if (index < m_colors.size()) m_colors[index] = color;
}

// The pointer goes into the vector, so a later SetNumPoints can invalidate it; an index past the
// end gives null.
const CPoint3f* CGrobPointsCollection::GetPoint(ULong index) {
  return index < m_points.size() ? &m_points[index] : nullptr;
}

void CGrobPointsCollection::Update() {
  for (ULong i = 0; i < m_points.size(); ++i) m_sprites.SetPoint(i, m_points[i]);
  RecolourSprites();
}

// Unlike GetPoint this does not test the index, so the caller has to pass a valid one.
CPoint3f CGrobPointsCollection::WorldPoint(std::int32_t index, const CTransformf& nodeWorld) const {
  return Math::TransformPoint(nodeWorld, m_points[index]);
}

// ==== Mouse ====

void CGrobPointsCollection::OnMouseDown(CNotificationInfo* info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (event == nullptr) return;
  m_buttonDown = true;
  m_moved = false;
  // Built anew rather than assigned, because assigning such a record keeps the target's fields.
  m_pressEvent.emplace(*event);
  // Taken before Pick, which can change the selection.
  m_selectionAtPress = m_selection;
  m_hit = Pick(*event);
  // A Ctrl-click that took a point out of the selection grabs nothing, and its deselection stands:
  // the rectangle of the release starts from it rather than from the selection before the click.
  if (m_deselected) {
    m_hit = false;
    m_selectionAtPress = m_selection;
  }
  // Cleared so that it counts for this press alone.
  m_deselected = false;
  if (m_hit) {
    // Saved before the drag starts, for OnMouseUp to put back.
    m_savedPlaneFrame = m_planeFrame;
    StartDrag(*event);
  }
  // Sent on a miss too; the flag tells listeners which it was.
  Send(m_preUpdateSlot, m_hit);
}

void CGrobPointsCollection::OnMouseMove(CNotificationInfo* info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (event == nullptr) return;
  m_moved = true;
  if (!m_buttonDown) {
    // The result is dropped: m_hit belongs to the press, not to hovering.
    Pick(*event);
  } else if (m_hit && m_mode != eToolModeInitial && m_mode != eToolModeDeletePoints) {
    // In the two excluded modes a hit point is not dragged, and the move falls through to the
    // rectangle test.
    Drag(*event);
  } else if (m_rectangleSelection) {
    SelectRectangle(*event);
  }
}

// The plane goes back to where it was before the grab.
void CGrobPointsCollection::OnMouseUp(CNotificationInfo* info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (event == nullptr) return;
  // Kept because the flag is cleared before the rectangle branch needs it.
  const bool pressed = m_buttonDown;
  m_buttonDown = false;
  if (m_hit || !m_rectangleSelection) m_planeFrame = m_savedPlaneFrame;
  // A release whose press never reached the points (the tool used it, or its mode changed on it)
  // encloses nothing: the kept press is an older one's.
  else if (pressed) SelectRectangle(*event);
  if (m_cursorSet && m_toolsKernel != nullptr) {
    m_toolsKernel->SetCursor("ArrowCursor");
    m_cursorSet = false;
  }
  // Sent before m_hit is cleared, so listeners still get the result of the press.
  Send(m_postUpdateSlot, m_hit);
  m_hit = false;
}

void CGrobPointsCollection::OnReset(CNotificationInfo*) {
  // With the button taken as up, later moves only pick and a late release encloses nothing.
  m_buttonDown = false;
  m_hits.clear();
  SetSelectionTo({});
  m_selectionAtPress.clear();
  RecolourSprites();
}

void CGrobPointsCollection::SetMode(ToolEditionMode mode) {
  m_mode = mode;
  // The selection goes even when the mode is set to the one already in force.
  ClearSelection();
}

// ==== Render client ====

ULong CGrobPointsCollection::GetNumSubObjects(ICommon*) { return m_sprites.GetNumPoints() > 0 ? 1 : 0; }

void CGrobPointsCollection::GetSubObject(ULong index, Render::IRenderSystemClient*& client, CTransformf&) {
  // The transform is left untouched, and an index other than 0 gives a null client.
  client = index == 0 ? static_cast<Render::IRenderSystemClient*>(&m_sprites) : nullptr;
}

}  // namespace Mirevo
