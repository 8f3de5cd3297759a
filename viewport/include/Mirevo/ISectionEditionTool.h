#pragma once
// What the garment's section-edit modifier asks of the section edition tool: which sections a drag
// changed, and the falloff the tool's panel sets.
#include <cstdint>
#include <vector>

#include "BaseObject.h"

namespace Mirevo {

class ISectionEditionTool : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 774323;

  // True while the neighbouring sections follow: the check button is on, exactly one point was
  // selected at the press and the range is above 0.
  virtual bool IsMultipleSectionEdit() = 0;                        // 4
  // The dragged point's section and the neighbouring sections that follow it, ascending.
  virtual void GetSections(std::vector<std::uint32_t>& sections) = 0;  // 5
  virtual std::uint32_t GetNumPressPoints() = 0;                   // 6
  // In world units; the panel shows twice the value.
  virtual void SetRange(float range) = 0;                          // 7
  virtual void SetShape(float shape) = 0;                          // 8
  virtual void SetMultipleSections(bool on) = 0;                   // 9
  virtual float GetRange() = 0;                                    // 10
  virtual float GetShape() = 0;                                    // 11
  virtual bool GetMultipleSections() = 0;                          // 12

protected:
  ~ISectionEditionTool() = default;
};

}  // namespace Mirevo
