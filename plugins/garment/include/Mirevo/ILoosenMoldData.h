#pragma once
// Loosen data of a mold (class 230713): per section, its points in a loose shape, a has-data bit
// and a selected bit. Stored only as its own file (a loose template, ".pkt").
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Math/Point.h"

namespace Mirevo {

class IMold;

class ILoosenMoldData : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 544098;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using PointList = std::vector<CPoint3f>;

  // The attached mold's fully loose shape: base position plus loose offset of every point.
  virtual bool CaptureFromMold() = 0;                                                  // 4
  // False when the file cannot be opened or does not hold loosen data whole.
  virtual bool Load(const char* path) = 0;                                             // 5
  virtual void Save(const char* path) = 0;                                             // 6
  virtual Varnoth::ULong GetNumSections() = 0;                                         // 7
  virtual void SetNumSections(std::uint16_t count) = 0;                                // 8
  virtual bool HasData(std::uint16_t section) = 0;                                     // 9
  virtual void SetHasData(std::uint16_t section, bool has) = 0;                        // 10
  // Owned by the object.
  virtual PointList* GetSectionPoints(std::uint16_t section) = 0;                      // 11
  virtual void SetSectionPoints(std::uint16_t section, const PointList& points) = 0;   // 12
  virtual void SetSectionSelected(std::uint16_t section, bool selected) = 0;           // 13
  virtual void ClearSelectedSections() = 0;                                            // 14
  // Builds or recolours the preview mesh.
  virtual void BuildDisplay() = 0;                                                     // 15
  // Attaches a mold and copies its strip topology; null does nothing.
  virtual void SetMold(IMold* mold) = 0;                                               // 16

protected:
  ~ILoosenMoldData() = default;
};

}  // namespace Mirevo
