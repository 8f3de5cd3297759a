#pragma once
// The garment's mold and its cross-sections; the garment plug-in implements both, and the loose
// tools and the mold tools reach them through these interfaces. Sections are numbered from 0 and
// come in parts: the next and previous section of one are those of its own part. Indices are not
// checked: callers keep them below the counts.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Math/AABBox.h"
#include "Math/Point.h"
#include "Mirevo/I3DCurve.h"

namespace Mirevo {

class IStrip;

// Per section of the mold, per point of the section: its loosening. The tools change it in place.
using CMoldOffsetTable = std::vector<std::vector<float>>;

// One cross-section: a curve of points around the body, its plane's normal, and per point the
// position it was loaded at and its offset towards the mold's loose shape.
class ISection : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 769593;
  using CPoint3f = Varnoth::Math::CPoint3f;

  // Keeps the curve (never null) and measures it: point count, offset list size, normal.
  virtual void SetLine(I3DCurve* curve) = 0;                                              // 4
  // A polyline: it also answers I3DPolyline.
  virtual Varnoth::AutoPtr<I3DCurve> GetSectionLine() = 0;                                // 5
  virtual std::uint16_t GetNumPoints() = 0;                                               // 6
  virtual void SetPoint(std::uint16_t index, float x, float y, float z) = 0;              // 7
  virtual void GetPoint(CPoint3f& out, std::uint16_t index) = 0;                          // 8
  virtual void AddLooseOffset(const CPoint3f& offset) = 0;                                // 9
  // The offset from the point's loaded position to the loose shape; not normalised.
  virtual void GetPointDirection(CPoint3f& out, std::uint16_t index) = 0;                 // 10
  virtual CPoint3f GetNormal() = 0;                                                       // 11
  // On: the curve white and pickable; off: dark blue and not.
  virtual void SetState(bool on) = 0;                                                     // 12
  // True for a section in use.
  virtual bool GetState() = 0;                                                            // 13
  virtual void AddBasePosition(const CPoint3f& position) = 0;                             // 14
  virtual CPoint3f GetBasePosition(std::uint16_t index) = 0;                              // 15
  virtual void ClearLooseOffsets() = 0;                                                   // 16

protected:
  ~ISection() = default;
};

// The mold: sections read from a mold folder, and the strips of surface between them. It also
// answers IRenderSystemClient (52) and IPhysicController (299561), and is a pickable object.
class IMold : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 963440;

  // Reads the mold folder files of the path prefix; false when they cannot be read whole.
  virtual bool Load(const char* path) = 0;                                                // 4
  virtual Varnoth::ULong GetNumSections() = 0;                                            // 5
  virtual Varnoth::AutoPtr<ISection> GetSection(std::uint16_t index) = 0;                 // 6
  // -1 when there is none in the same part.
  virtual std::int16_t GetNextSection(std::uint16_t index) = 0;                           // 7
  virtual std::int16_t GetPreviousSection(std::uint16_t index) = 0;                       // 8
  virtual Varnoth::ULong GetNumStrips() = 0;                                              // 9
  // No reference added: valid while the mold holds the strip.
  virtual IStrip* GetStrip(std::uint16_t index) = 0;                                      // 10
  virtual void ClearSelection() = 0;                                                      // 11
  // Refreshed from the mold's line selection first.
  virtual std::uint16_t GetNumSelectedSections() = 0;                                     // 12
  // The section index at a position of the selection.
  virtual std::uint16_t GetSelectedSection(std::uint16_t position) = 0;                   // 13
  // On: switched-off sections can be selected too.
  virtual void SetPickAllSections(bool on) = 0;                                           // 14
  virtual void ClearChangedSections() = 0;                                                // 15
  virtual void SetSectionChanged(std::uint16_t index, bool changed) = 0;                  // 16
  virtual bool IsSectionChanged(std::uint16_t index) = 0;                                 // 17
  virtual void CopyFrom(IMold* source) = 0;                                               // 18
  virtual void RebuildStrips() = 0;                                                       // 19
  // The line mesh is rebuilt at the next draw; `announce` tells the mold's listeners then.
  virtual void SetDirty(bool announce) = 0;                                               // 20
  virtual void UpdateHull() = 0;                                                          // 21
  // Measured afresh on each call; valid until the next.
  virtual const Varnoth::Math::CAABBox* GetBoundingBox() = 0;                             // 22
  // 0xFFFF for none.
  virtual std::uint16_t GetSymmetricSection(std::uint16_t index) = 0;                     // 23
  virtual const char* GetFolder() = 0;                                                    // 24
  virtual const char* GetMoldName() = 0;                                                  // 25
  // The strips with a vertex on the section, ascending.
  virtual Varnoth::ULong GetNumSectionStrips(std::uint16_t section) = 0;                  // 26
  virtual std::uint16_t GetSectionStrip(std::uint16_t section, Varnoth::ULong position) = 0;  // 27
  // RebuildStrips, except that the vertices of strips on no changed section stay where the last
  // rebuild put them: for an evaluation that moved the changed sections only.
  virtual void RebuildChangedStrips() = 0;                                                // 28

protected:
  ~IMold() = default;
};

}  // namespace Mirevo
