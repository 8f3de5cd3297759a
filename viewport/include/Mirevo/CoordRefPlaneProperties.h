#pragma once
// The coordinate-reference plane of a line tool: the grob properties "Data.p3fCenter",
// "Data.p3fSideVector" and "Data.p3fUpVector" (a point of the plane and two vectors spanning it),
// and copies of them that follow every change of the properties. The line edition and line
// creation tools keep it the same way.
#include <optional>

#include "Math/Point.h"
#include "Notifier.h"
#include "VarnothTypes.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Mirevo {

class CCoordRefPlaneProperties {
public:
  using CPoint3f = Varnoth::Math::CPoint3f;
  using ULong = Varnoth::ULong;

  static constexpr const char* kNames[3] = {"Data.p3fCenter", "Data.p3fSideVector", "Data.p3fUpVector"};

  // Adds the properties the grob's file lacks (at the origin), takes their handles and reads them.
  void Attach(Varnoth::Voxadel::IGrob& grob);
  // The handle of the property a grob's "SetProp" notification tells of; nothing for any other.
  static std::optional<ULong> ChangedProperty(const Varnoth::FastString& key, Varnoth::Core::CNotificationInfo* info);
  // Rereads the copy whose property has this handle; whether it was one of the three.
  bool Reread(Varnoth::Voxadel::IGrob& grob, ULong handle);
  // Writes the three properties; nothing before Attach, when the grob has no such properties.
  void Write(Varnoth::Voxadel::IGrob& grob, const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up);
  // The three properties; the copies before Attach.
  void Read(Varnoth::Voxadel::IGrob& grob, CPoint3f& centre, CPoint3f& side, CPoint3f& up) const;
  // The three properties written on another grob by name.
  static void WriteOn(Varnoth::Voxadel::IGrob* grob, const CPoint3f& centre, const CPoint3f& side,
                      const CPoint3f& up);

  CPoint3f centre;
  CPoint3f side;
  CPoint3f up;
  ULong handles[3] = {};  // centre, side vector, up vector

private:
  CPoint3f& Copy(int which);
};

}  // namespace Mirevo
