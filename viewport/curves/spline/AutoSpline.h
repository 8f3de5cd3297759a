#pragma once
// The smooth curve through its knots: a chain of cubic Bezier segments whose inner controls follow
// from the knots. It edits, picks and notifies as every curve does; it draws its segments as line
// pieces and keeps its segment colours without drawing them.
#include "curves/common/CurveSensitive.h"
#include "curves/spline/BezierChain.h"

namespace Mirevo {

class C3DAutoSpline : public CCurveSensitive<I3DAutoSpline> {
public:
  static constexpr ULong implID = 225678;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::C3DAutoSpline";

  C3DAutoSpline();
  const char* GetName() override { return "C3DAutoSpline"; }
  ULong GetImplID() override { return implID; }

  // I3DCurve: what is the spline's own.
  CPoint3f GetSegmentPoint(ULong segment, float t) override { return m_chain.GetSegmentPoint(segment, t); }
  float GetLength() override { return m_chain.GetLength(); }
  // Computes the controls first.
  void Update() override;
  void SetNumPoints(ULong count) override;
  void AddPoint(const CPoint3f& point) override;
  // At `position` (before the knot now there; n appends); above n nothing is inserted.
  ULong InsertPoint(ULong position, const CPoint3f& point) override;
  // The control points follow at once; the render buffers keep their size.
  void DeletePoint(ULong index) override;
  const char* GetEditionToolName() override { return "3DAutoSplineEditionTool"; }

  // I3DAutoSpline
  Long GetInControlPoint(Long index, CPoint3f& out) override;
  Long GetOutControlPoint(Long index, CPoint3f& out) override;
  void SetSubdivisionCount(ULong count) override { SetNumSubdivisions(count); }
  void GetSubdivisionCount(ULong& count) override { count = m_uiNumSubdivisions; }
  void ComputeControlPoints() override { m_chain.ComputeControlPoints(); }
  void GetTangent(ULong segment, float t, CPoint3f& out) override { out = m_chain.GetTangent(segment, t); }
  void GetTangentAt(float s, CPoint3f& out) override { out = m_chain.GetTangentAt(s); }
  void GetSegmentAndParam(float s, ULong& segment, float& t) override { m_chain.GetSegmentAndParam(s, segment, t); }
  void GetArcFraction(ULong segment, float t, float& out) override { out = m_chain.GetArcFraction(segment, t); }
  void GetLengthBetween(float a, float b, float& out) override { out = m_chain.GetLengthBetween(a, b); }

  // IEditionMode: only the edition mode reaches the control points.
  void SetCoordRefMode(EditionModeCoordRef mode, const CTransformf& transform) override;
  void SetDirectionMode(EditionModeDirection mode) override;

protected:
  ~C3DAutoSpline() override = default;

  void DragRebuild() override;
  // After the segment hit: a hit on segment s inserts at s + 1; the closing segment appends and
  // the last piece of an open curve inserts before the last knot.
  ULong InsertPositionForHit(ULong segment) override;
  CPoint3f ClosedCurveEnd() override { return m_vPoints.front(); }
  bool& DraggedFlag() override;
  // The box the pickable base keeps (all zeros).
  Varnoth::Math::CAABBox ComputeBox() override { return m_boundingBox; }

private:
  // (n - 1) segments of an open curve, n of a closed one, each `m_uiNumSubdivisions` pieces.
  ULong NumPieces() const;
  // False when there is no piece to draw.
  bool RebuildLine();
  static Long ControlPoint(const std::vector<CPoint3f>& controls, Long index, CPoint3f& out);

  CBezierChain m_chain{m_vPoints, m_bClosed};
};

}  // namespace Mirevo
