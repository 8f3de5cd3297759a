#pragma once
// The average loose tool: it moves the sections' points themselves along their directions and
// keeps the distance moved in each section's first offset, reporting the mean of that distance
// relative to the first direction's length.
#include "tools/loose/BaseLooseTool.h"

namespace Mirevo {

class CAverageLooseTool : public CBaseLooseTool {
public:
  static constexpr ULong implID = 920105;
  static constexpr const char* className = "Mirevo::CAverageLooseTool";

  const char* GetName() override { return "CAverageLooseTool"; }
  ULong GetImplID() override { return implID; }
  const char* GetToolName() override { return "AverageLooseTool"; }
  Long GetToolOrder() override { return 0; }
  void GetConfigParameter(Long& parameter) override { parameter = 9; }

  // Moves every point of the section by `delta` along its unit direction; the first offset grows by
  // `delta` and never goes below 0.
  void ApplySectionOffset(std::uint16_t section, float delta) override;

protected:
  ~CAverageLooseTool() override = default;
  // Reports the mean of min(first offset / first direction length, 1) over the mold's selected
  // sections.
  void SelectionInitialised() override;
  // Each selected section's first offset becomes its first direction's length times the value.
  void LoosenSelection() override;

private:
  // The length of the first direction of the section and its first offset; nothing for a section
  // the mold or the offset table lacks, or whose first direction is too short to scale by.
  struct FirstPoint {
    float directionLength;
    float offset;
  };
  std::optional<FirstPoint> FirstPointOf(std::uint16_t section);
};

}  // namespace Mirevo
