#pragma once
// The garment's mold and its cross-sections as the loose tools and the mold tools reach them; the
// garment plug-in implements both. Sections are numbered from 0 and come in groups: the next and
// previous section of one are those of its own group.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Mirevo/I3DCurve.h"

namespace Mirevo {

// Per section of the mold, per point of the section: its loosening. The tools change it in place.
using CMoldOffsetTable = std::vector<std::vector<float>>;

class ISection : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 769593;
  using CPoint3f = Varnoth::Math::CPoint3f;

  virtual void Reserved4() = 0;                                                           // 4
  // A polyline: it also answers I3DPolyline.
  virtual Varnoth::AutoPtr<I3DCurve> GetSectionLine() = 0;                                // 5
  virtual std::uint16_t GetNumPoints() = 0;                                               // 6
  virtual void SetPoint(std::uint16_t index, float x, float y, float z) = 0;              // 7
  virtual void GetPoint(CPoint3f& out, std::uint16_t index) = 0;                          // 8
  virtual void Reserved9() = 0;                                                           // 9
  // Not normalised.
  virtual void GetPointDirection(CPoint3f& out, std::uint16_t index) = 0;                 // 10
  virtual void Reserved11() = 0;                                                          // 11
  virtual void Reserved12() = 0;                                                          // 12
  // True for a section in use.
  virtual bool GetState() = 0;                                                            // 13

protected:
  ~ISection() = default;
};

// Also answers IRenderSystemClient (52).
class IMold : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 963440;

  virtual void Reserved4() = 0;                                                           // 4
  virtual void Reserved5() = 0;                                                           // 5
  virtual Varnoth::AutoPtr<ISection> GetSection(std::uint16_t index) = 0;                 // 6
  // -1 when there is none in the same group.
  virtual std::int16_t GetNextSection(std::uint16_t index) = 0;                           // 7
  virtual std::int16_t GetPreviousSection(std::uint16_t index) = 0;                       // 8
  virtual void Reserved9() = 0;                                                           // 9
  virtual void Reserved10() = 0;                                                          // 10
  virtual void Reserved11() = 0;                                                          // 11
  // Refreshed from the mold's line selection first.
  virtual std::uint16_t GetNumSelectedSections() = 0;                                     // 12
  // The section index at a position of the selection.
  virtual std::uint16_t GetSelectedSection(std::uint16_t position) = 0;                   // 13
  virtual void Reserved14() = 0;                                                          // 14
  virtual void Reserved15() = 0;                                                          // 15
  virtual void Reserved16() = 0;                                                          // 16
  virtual void Reserved17() = 0;                                                          // 17
  virtual void Reserved18() = 0;                                                          // 18
  virtual void Reserved19() = 0;                                                          // 19
  // Kept for the mold's next rebuild.
  virtual void SetDirty(bool dirty) = 0;                                                  // 20

protected:
  ~IMold() = default;
};

}  // namespace Mirevo
