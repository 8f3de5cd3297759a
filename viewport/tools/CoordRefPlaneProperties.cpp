/*
 * Ties three vectors, a centre, a side and an up, to properties of a grob and keeps a local copy
 * of each. Attach finds or adds the properties and fills the handles that the other methods work
 * with; a zero first handle means it has not run. Write changes only the grob, and the copies
 * follow when a "SetProp" record goes through ChangedProperty and its handle through Reread.
 */
#include "Mirevo/CoordRefPlaneProperties.h"

#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/PropertyTypes.h"

namespace Mirevo {

// The order here has to match kNames and handles, since one index serves all three; which must be
// 0, 1 or 2.
CCoordRefPlaneProperties::CPoint3f& CCoordRefPlaneProperties::Copy(int which) {
  CPoint3f* copies[] = {&centre, &side, &up};
  return *copies[which];
}

std::optional<Varnoth::ULong> CCoordRefPlaneProperties::ChangedProperty(const Varnoth::FastString& key,
                                                                       Varnoth::Core::CNotificationInfo* info) {
  using Varnoth::Voxadel::CGrobPropNotificationInfo;
  // The CID is tested before the cast below, which is valid only for that record type.
  if (!(key == Varnoth::FastString("SetProp")) || info == nullptr || info->m_uiCID != CGrobPropNotificationInfo::CID)
    return std::nullopt;
  return static_cast<CGrobPropNotificationInfo*>(info)->m_uiHandle;
}

void CCoordRefPlaneProperties::Attach(Varnoth::Voxadel::IGrob& grob) {
  for (int which = 0; which < 3; ++which) {
    // A property that already exists keeps its value; either way the copy is then read from the
    // grob.
    if (!grob.ExistProperty(kNames[which], &handles[which]))
      handles[which] = grob.AddProperty(kNames[which], "", CPoint3f{}, Varnoth::Voxadel::ePropertyModeDefault);
    grob.GetProperty(handles[which], Copy(which));
  }
}

bool CCoordRefPlaneProperties::Reread(Varnoth::Voxadel::IGrob& grob, ULong handle) {
  // Before Attach the handles are zero, and a handle of 0 would match the first of them.
  if (handles[0] == 0) return false;
  for (int which = 0; which < 3; ++which) {
    if (handle != handles[which]) continue;
    grob.GetProperty(handle, Copy(which));
    return true;
  }
  return false;
}

void CCoordRefPlaneProperties::Write(Varnoth::Voxadel::IGrob& grob, const CPoint3f& newCentre, const CPoint3f& newSide,
                                     const CPoint3f& newUp) {
  if (handles[0] == 0) return;
  const CPoint3f* values[] = {&newCentre, &newSide, &newUp};
  for (int which = 0; which < 3; ++which) grob.SetProperty(handles[which], *values[which]);
}

void CCoordRefPlaneProperties::Read(Varnoth::Voxadel::IGrob& grob, CPoint3f& outCentre, CPoint3f& outSide,
                                    CPoint3f& outUp) const {
  // The copies are the answer for a grob not attached yet; otherwise the grob's current values
  // replace them.
  outCentre = centre;
  outSide = side;
  outUp = up;
  if (handles[0] == 0) return;
  grob.GetProperty(handles[0], outCentre);
  grob.GetProperty(handles[1], outSide);
  grob.GetProperty(handles[2], outUp);
}

void CCoordRefPlaneProperties::WriteOn(Varnoth::Voxadel::IGrob* grob, const CPoint3f& newCentre, const CPoint3f& newSide,
                                       const CPoint3f& newUp) {
  if (grob == nullptr) return;
  // Set by name, because the stored handles belong to the attached grob and this may be another.
  grob->SetProperty(kNames[0], newCentre);
  grob->SetProperty(kNames[1], newSide);
  grob->SetProperty(kNames[2], newUp);
}

}  // namespace Mirevo
