#pragma once
// The equal loose tool: every selected section takes the shape of the last selected one, each kept
// at its own centre.
#include "tools/loose/BaseLooseTool.h"

namespace Mirevo {

class CEqualLooseTool : public CBaseLooseTool {
public:
  static constexpr ULong implID = 892884;
  static constexpr const char* className = "Mirevo::CEqualLooseTool";

  const char* GetName() override { return "CEqualLooseTool"; }
  ULong GetImplID() override { return implID; }
  const char* GetToolName() override { return "EqualLooseTool"; }
  Long GetToolOrder() override { return 1; }
  void GetConfigParameter(Long& parameter) override { parameter = 8; }

protected:
  ~CEqualLooseTool() override = default;
  // With two selected sections or more: reports the change (kind 0), copies the last section's
  // shape onto every other one with as many points and marks the mold changed.
  void SelectionInitialised() override;

private:
  void CopyShape(ISection& from, const CSectionExtent& fromExtent, const CSectionExtent& to);
};

}  // namespace Mirevo
