#pragma once
// The simplest editable curve: straight segments between its points, drawn as a line list.
#include "curves/common/CurveSensitive.h"

namespace Mirevo {

class C3DPolyline : public CCurveSensitive<I3DPolyline> {
public:
  static constexpr ULong implID = 32074;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::C3DPolyline";

  C3DPolyline();
  const char* GetName() override { return "C3DPolyline"; }
  ULong GetImplID() override { return implID; }

  // I3DCurve: what is the polyline's own.
  // t is clamped to at most 1 only; the segment past the last point runs back to point 0.
  CPoint3f GetSegmentPoint(ULong segment, float t) override;
  float GetLength() override { return 0.0f; }
  void Update() override;
  // Below n - 1 after point `position` (splitting that segment), else at `position`: n - 1 before
  // the last point, n appended. Above n nothing is inserted.
  ULong InsertPoint(ULong position, const CPoint3f& point) override;
  const char* GetEditionToolName() override { return "3DPolylineEditionTool"; }

  // I3DPolyline
  void SetAuxValue(Long value) override { m_iAuxValue = value; }
  Long GetAuxValue() override { return m_iAuxValue; }

protected:
  ~C3DPolyline() override = default;

  void DragRebuild() override;
  bool& DraggedFlag() override;

private:
  // The line pieces between the points (and the closing one); false when the budget leaves no line.
  bool RebuildLine();

  Long m_iAuxValue = 0;
};

}  // namespace Mirevo
