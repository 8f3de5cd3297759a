#pragma once
// The records the tools exchange with each other and with the garment plug-in. A sender builds one
// on its stack for the length of the call; a listener that keeps anything copies it. Each record's
// class id is taken from Core's counter when the library loads, so listeners compare the first
// word against these statics, never against a number.
#include <cstdint>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IMold.h"
#include "Notifier.h"

namespace Mirevo {

// A line creation tool finished a line ("FinishUpdate").
class CLinesToolsNotificationInfo : public Varnoth::Core::CNotificationInfo {
public:
  static Varnoth::ULong CID;

  CLinesToolsNotificationInfo();
  // Both curves gain a reference.
  CLinesToolsNotificationInfo(const CLinesToolsNotificationInfo& other);
  CLinesToolsNotificationInfo& operator=(const CLinesToolsNotificationInfo& other);
  ~CLinesToolsNotificationInfo();

  Varnoth::AutoPtr<I3DCurve> curve;
  // The curve itself, or the polyline sampled from an auto spline.
  Varnoth::AutoPtr<I3DPolyline> polyline;
  std::string toolName;
};

// The line edition tools and edition objects: a press, the selection, the segments concerned.
class CLinesEditionToolsNotificationInfo : public Varnoth::Core::CNotificationInfo {
public:
  static Varnoth::ULong CID;

  CLinesEditionToolsNotificationInfo();
  CLinesEditionToolsNotificationInfo(const CLinesEditionToolsNotificationInfo& other);
  CLinesEditionToolsNotificationInfo& operator=(const CLinesEditionToolsNotificationInfo& other);
  ~CLinesEditionToolsNotificationInfo();

  bool hit = false;                  // a press hit a point or the line
  std::vector<std::uint32_t> indices;  // the selected points, or the segments concerned
  std::uint32_t segment = 0;         // the segment a press on the line hit
  Varnoth::Math::CPoint3f point;     // where it hit
};

// The garment plug-in asks the loose tools to loosen sections of a mold.
class CLooseToolsNotificationInfo : public Varnoth::Core::CNotificationInfo {
public:
  static Varnoth::ULong CID;

  CLooseToolsNotificationInfo();
  CLooseToolsNotificationInfo(const CLooseToolsNotificationInfo& other);
  CLooseToolsNotificationInfo& operator=(const CLooseToolsNotificationInfo& other);
  ~CLooseToolsNotificationInfo();

  IMold* mold = nullptr;             // no reference
  std::uint32_t count = 0;           // selected sections; the tools read the low 16 bits
  std::uint16_t section = 0;         // the one section of "MakeSectionLoosen"
  std::vector<std::uint16_t> sections;  // in selection order
  CMoldOffsetTable* offsets = nullptr;  // the mold's, changed in place
  float baseValue = 0.0f;            // no change
  float maximum = 0.0f;              // the largest offset, also the profiles' scale
  float value = 0.0f;                // the loosening asked for
  bool invert = false;               // profile weights negated
  bool update = false;               // "InitSelection" reports the mean instead of the geometry
};

// The loose tools' answer ("FinishUpdate").
class CLooseToolsUpdateNotificationInfo : public Varnoth::Core::CNotificationInfo {
public:
  static Varnoth::ULong CID;

  CLooseToolsUpdateNotificationInfo();

  // 1: `value` is the selection's mean loosening; 0: the sections' shapes were replaced and
  // `value` means nothing.
  std::uint32_t kind = 0;
  float value = 0.0f;
};

class CMoldToolsNotificationInfo : public Varnoth::Core::CNotificationInfo {
public:
  static Varnoth::ULong CID;

  CMoldToolsNotificationInfo();
  CMoldToolsNotificationInfo(const CMoldToolsNotificationInfo& other);
  CMoldToolsNotificationInfo& operator=(const CMoldToolsNotificationInfo& other);
  ~CMoldToolsNotificationInfo();

  Varnoth::AutoPtr<Varnoth::ICommon> object;
  std::string text;
};

}  // namespace Mirevo
