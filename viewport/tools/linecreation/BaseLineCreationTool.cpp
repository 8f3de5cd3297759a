/*
 * Holds what the line creation tools share: the curve being drawn, the plane it is drawn on and
 * the report of a finished line. Mouse records become points through PlanePoint, which casts their
 * ray onto local copies of the plane's vectors; Notify refreshes those copies when a property
 * changes. SendFinish packs the curve and its polyline for the listeners. The constructor already
 * makes a curve, but the tools kernel, the grob manager and the panel are there only after Init.
 */
#include "tools/linecreation/BaseLineCreationTool.h"

#include <limits>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Math/PointOps.h"
#include "Mirevo/ILineEditionTool.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Voxadel/IGrobManager.h"
#include "Voxadel/PropertyTypes.h"
#include "picking/RayPlane.h"
#include "tools/InterfaceOf.h"
#include "tools/editionobjects/ViewportRecord.h"
#include "tools/kernel/PublishedToolsKernel.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kPolylineClass = 32074;

}  // namespace

// ==== Construction ====

CBaseLineCreationTool::CBaseLineCreationTool(const CurveKind& curveKind) : m_curveKind(curveKind) {
  m_finishSlot = CreateNotifySlot("FinishUpdate");
  // During construction the virtual calls stay in this class, so a failure here is reported under
  // "CBaseLineCreationTool" and not under the derived tool's name.
  NewCurve(0);
}

CBaseLineCreationTool::~CBaseLineCreationTool() = default;

ICommon* CBaseLineCreationTool::GetInterface(Long id) {
  if (id == ITool::iid) return static_cast<ILineCreationTool*>(this);
  return Base::GetInterface(id);
}

void CBaseLineCreationTool::Init() {
  Base::Init();
  m_plane.Attach(*this);
  SetInstanceName(GetName());
  // The tool listens to itself, so that changes to its own properties reach Notify.
  AddListener("SetProp", this, Core::INotifier::eDefaultPriority);
  m_toolsKernel = PublishedToolsKernel();
  if (m_toolsKernel == nullptr) Raise(::Format("%s can't find the tools kernel (Mirevo.Tools.mirevoToolsKernel).", GetName()));
  m_grobManager = Voxadel::RunningGrobManager();
  // The load below uses the manager without another check, counting on Raise to leave Init.
  if (m_grobManager == nullptr) Raise(::Format("%s can't find the grob manager (Kelm.grobManager).", GetName()));
  AutoPtr<Voxadel::IGrob> panel;
  m_grobManager->LoadInstance(panel, m_grobManager->GetDefaultParent(), kPanelFile, GetToolName(), 0);
  m_guiPanel = As<IGrobContainer>(panel);
}

ULong CBaseLineCreationTool::EnsureProperty(const char* name, float initial) {
  ULong handle = 0;
  if (!ExistProperty(name, &handle)) {
    // The lower bound is the negated max(), because min() of a float is its smallest positive
    // normal value. A value already in the file wins over `initial`.
    handle = AddProperty(name, "", initial, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                         Voxadel::ePropertyModeDefault);
  }
  return handle;
}

ULong CBaseLineCreationTool::EnsureProperty(const char* name, Long initial) {
  ULong handle = 0;
  if (!ExistProperty(name, &handle)) handle = AddProperty(name, "", initial, Voxadel::ePropertyModeDefault);
  return handle;
}

Core::INotifyListener::ListenerRetInfo CBaseLineCreationTool::Notify(const FastString& key, Core::INotifier* notifier,
                                                                      CNotificationInfo* info) {
  if (const std::optional<ULong> changed = CCoordRefPlaneProperties::ChangedProperty(key, info))
    m_plane.Reread(*this, *changed);
  return Base::Notify(key, notifier, info);
}

// ==== The curve ====

void CBaseLineCreationTool::InitializeTool(IToolsFactory* factory) {
  m_factory = factory;
  NewCurve(0);
}

void CBaseLineCreationTool::NewCurve(Long) {
  AutoPtr<ICommon> made = Core::CreateObjectByImplID(m_curveKind.classID);
  ICommon* curve = made != nullptr ? made->GetInterface(m_curveKind.interfaceID) : nullptr;
  // A class that cannot be made and one lacking the interface both end here, before any member
  // changes, so the tool still has its earlier curve.
  if (curve == nullptr) Raise(::Format("%s can't create its curve (class %u).", GetName(), unsigned(m_curveKind.classID)));
  m_curveObject = curve;
  m_curve = As<I3DCurve>(curve);
  if (m_curveKind.sampled) {
    // Each curve gets its own sample polyline, so starting a new curve does not refill one that
    // was reported for an earlier curve.
    m_samplePolyline = As<I3DPolyline>(Core::CreateObjectByImplID(kPolylineClass));
  }
  if (auto* editionMode = As<IEditionMode>(m_curve)) editionMode->SetEditionMode(EditionModeType{0});
  m_waiting = true;
}

AutoPtr<I3DPolyline> CBaseLineCreationTool::GetPolyline() { return As<I3DPolyline>(m_curve); }

// ==== The plane ====

void CBaseLineCreationTool::SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) {
  m_plane.Write(*this, centre, side, up);
}

void CBaseLineCreationTool::GetCoordRefPlane(CPoint3f& centre, CPoint3f& side, CPoint3f& up) {
  m_plane.Read(*this, centre, side, up);
}

std::optional<CBaseLineCreationTool::CPoint3f> CBaseLineCreationTool::PlanePoint(CNotificationInfo* info) const {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (event == nullptr) return std::nullopt;
  // The normal faces the viewer of a plane seen with the side vector right and the up vector up.
  const CPoint3f normal = -Math::Normalise(Math::Cross(m_plane.side, m_plane.up));
  // With the centre at the origin, side (1,0,0) and up (0,1,0), the normal is (0,0,-1); a ray from
  // (2,3,-10) along (0,0,1) meets the plane at (2,3,0).
  return IntersectRayPlane(CRayPlane::Through(m_plane.centre, normal), event->rayOrigin, event->rayDirection);
}

void CBaseLineCreationTool::KeepPress(CNotificationInfo* info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  // The record is copied whole, so the press can be cast again without the caller's record. A
  // caller may pass m_lastEvent itself, which needs no copy.
  if (event != nullptr && event != &m_lastEvent) m_lastEvent = *event;
}

// ==== The edition tool and the finish notification ====

ILineEditionTool* CBaseLineCreationTool::GetEditionTool() {
  // A tool set through SetEditionTool is returned as it is, without being given the plane. A
  // failed search is not remembered, so the next call looks again.
  if (m_editionTool != nullptr || m_toolsKernel == nullptr) return m_editionTool;
  ITool* tool = m_toolsKernel->GetToolName("LinesToolsFactory", "LineEditionTools", EditionToolName());
  m_editionTool = As<ILineEditionTool>(tool);
  if (m_editionTool != nullptr) m_editionTool->SetCoordRefPlane(m_plane.centre, m_plane.side, m_plane.up);
  return m_editionTool;
}

void CBaseLineCreationTool::SendFinish() {
  CLinesToolsNotificationInfo record;
  record.curve = GetCurve();
  // This call is virtual: a tool with a sampled curve does its sampling here, at the moment of the
  // report.
  record.polyline = GetPolyline();
  record.toolName = GetToolName();
  // The record lives on the stack and ends with this call, so listeners must not keep its address.
  NotifyListeners(m_finishSlot, &record);
}

}  // namespace Mirevo
