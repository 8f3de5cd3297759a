#pragma once
// One cross-section of the mold: its curve (a viewport polyline), its plane's unit normal, and per
// point the position it was loaded at and its offset towards the mold's loose shape. The mold fills
// both lists; the section itself never reads them.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IMold.h"

namespace Mirevo {

class CSection : public Varnoth::CObject<Varnoth::CBaseObject, ISection> {
public:
  static constexpr Varnoth::ULong implID = 950074;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CSection";

  const char* GetName() override { return "CSection"; }
  Varnoth::ULong GetImplID() override { return implID; }

  void SetLine(I3DCurve* curve) override;
  Varnoth::AutoPtr<I3DCurve> GetSectionLine() override { return m_curve; }
  std::uint16_t GetNumPoints() override { return m_numPoints; }
  void SetPoint(std::uint16_t index, float x, float y, float z) override;
  void GetPoint(CPoint3f& out, std::uint16_t index) override;
  void AddLooseOffset(const CPoint3f& offset) override { m_looseOffsets.push_back(offset); }
  void GetPointDirection(CPoint3f& out, std::uint16_t index) override { out = m_looseOffsets[index]; }
  CPoint3f GetNormal() override { return m_normal; }
  void SetState(bool on) override;
  bool GetState() override { return m_state; }
  void AddBasePosition(const CPoint3f& position) override { m_basePositions.push_back(position); }
  CPoint3f GetBasePosition(std::uint16_t index) override { return m_basePositions[index]; }
  void ClearLooseOffsets() override;

protected:
  ~CSection() override = default;

private:
  bool m_state = false;
  Varnoth::AutoPtr<I3DCurve> m_curve;
  std::vector<CPoint3f> m_looseOffsets;
  std::vector<CPoint3f> m_basePositions;
  std::uint16_t m_numPoints = 0;
  CPoint3f m_normal{0, 0, 0};
};

}  // namespace Mirevo
