#pragma once
// The loose tools that weigh the selected sections by a falloff profile y(x) over the selection,
// x running from 0 at the first listed section to 1 at the last. The profile is kept as a polyline
// with one point per selected section, so the i-th listed section weighs the y of point i.
#include "tools/loose/BaseLooseTool.h"

namespace Mirevo {

// What one profile tool is.
struct LooseProfile {
  Varnoth::ULong implID;
  const char* className;
  const char* name;      // GetName
  const char* toolName;  // GetToolName
  Varnoth::Long order;
  // Where the profile is read when a single section is selected.
  float singleSectionX;
  float (*y)(float x);
};

float ConstantProfile(float x);
float GaussProfile(float x);
float Linear1Profile(float x);
float Linear2Profile(float x);
float Parabolic1Profile(float x);
float Parabolic2Profile(float x);

inline constexpr LooseProfile kConstantProfile{321198, "Mirevo::CConstantLooseTool", "CConstantLooseTool",
                                               "ConstantLooseTool", 100, 1.0f, ConstantProfile};
inline constexpr LooseProfile kGaussProfile{242859, "Mirevo::CGaussLooseTool", "CGaussLooseTool", "GaussLooseTool",
                                            200, 1.0f, GaussProfile};
inline constexpr LooseProfile kLinear1Profile{160279, "Mirevo::CLinear1LooseTool", "CLinear1LooseTool",
                                              "Linear1LooseTool", 300, -1.0f, Linear1Profile};
inline constexpr LooseProfile kLinear2Profile{637146, "Mirevo::CLinear2LooseTool", "CLinear2LooseTool",
                                              "Linear2LooseTool", 310, 1.0f, Linear2Profile};
inline constexpr LooseProfile kParabolic1Profile{121399, "Mirevo::CParabolic1LooseTool", "CParabolic1LooseTool",
                                                 "Parabolic1LooseTool", 400, -1.0f, Parabolic1Profile};
inline constexpr LooseProfile kParabolic2Profile{343598, "Mirevo::CParabolic2LooseTool", "CParabolic2LooseTool",
                                                 "Parabolic2LooseTool", 410, 1.0f, Parabolic2Profile};

class CProfileLooseTool : public CBaseLooseTool {
public:
  explicit CProfileLooseTool(const LooseProfile& profile) : m_kind(profile) {}

  const char* GetToolName() override { return m_kind.toolName; }
  Long GetToolOrder() override { return m_kind.order; }

  // One profile point per section of the mold's selection.
  void BuildProfile() override;

protected:
  ~CProfileLooseTool() override = default;
  // Each listed section's offsets move by its weight times (value - base value) * maximum.
  void LoosenSelection() override;

private:
  float WeightAt(float t);

  const LooseProfile& m_kind;
};

// One registered class per profile.
template <const LooseProfile& kProfile>
class CRegisteredProfileLooseTool : public CProfileLooseTool {
public:
  static constexpr ULong implID = kProfile.implID;
  static constexpr const char* className = kProfile.className;

  CRegisteredProfileLooseTool() : CProfileLooseTool(kProfile) {}

  const char* GetName() override { return kProfile.name; }
  ULong GetImplID() override { return implID; }

protected:
  ~CRegisteredProfileLooseTool() override = default;
};

using CConstantLooseTool = CRegisteredProfileLooseTool<kConstantProfile>;
using CGaussLooseTool = CRegisteredProfileLooseTool<kGaussProfile>;
using CLinear1LooseTool = CRegisteredProfileLooseTool<kLinear1Profile>;
using CLinear2LooseTool = CRegisteredProfileLooseTool<kLinear2Profile>;
using CParabolic1LooseTool = CRegisteredProfileLooseTool<kParabolic1Profile>;
using CParabolic2LooseTool = CRegisteredProfileLooseTool<kParabolic2Profile>;

}  // namespace Mirevo
