#pragma once
// The mathematics of the auto spline: a chain of cubic Bezier segments through its knots, whose
// inner controls come from the knots (Bessel tangents on equal parameter steps), with the segments'
// arc lengths for moving along the curve by length. No drawing and no picking here.
//
// Segment s runs from knot s (control C_s after it) to knot s + 1 (control B_{s+1} before it); a
// closed chain adds segment n - 1 back to knot 0. Segments outside the chain answer the origin.
#include <cstdint>
#include <vector>

#include "Math/Point.h"

namespace Mirevo {

class CBezierChain {
public:
  using CPoint3f = Varnoth::Math::CPoint3f;

  // The knots and the closed flag are the curve's; the chain keeps what it computes from them.
  CBezierChain(const std::vector<CPoint3f>& knots, const bool& closed) : m_vKnots(knots), m_bClosed(closed) {}
  CBezierChain(const CBezierChain&) = delete;
  CBezierChain& operator=(const CBezierChain&) = delete;

  const std::vector<CPoint3f>& GetKnots() const { return m_vKnots; }

  // --- Following the knots -------------------------------------------------------------------
  // Each keeps one entry per knot: call after the knots changed in number (new entries are zero).
  void ResizeKnotSlots(std::uint32_t count);
  void InsertKnotSlot(std::uint32_t index);
  void EraseKnotSlot(std::uint32_t index);

  // --- Controls and lengths ----------------------------------------------------------------
  // The Bezier controls, parameter steps and normalised segment lengths from the knots; with
  // fewer than two knots nothing but the slots' count changes.
  void ComputeControlPoints();
  const std::vector<CPoint3f>& GetInControls() const { return m_vInControl; }    // B_i
  const std::vector<CPoint3f>& GetOutControls() const { return m_vOutControl; }  // C_i
  const std::vector<float>& GetParamSteps() const { return m_vParamStep; }
  // Entry 0 is 0, entry i the length of the segment ending at knot i over the total.
  const std::vector<float>& GetSegmentLengths() const { return m_vSegmentLength; }
  // Of the open segments, as of the last ComputeControlPoints.
  float GetTotalLength() const { return m_fTotalLength; }

  // --- Evaluation --------------------------------------------------------------------------
  // t is not clamped; past the last segment of an open chain, the last knot.
  CPoint3f GetSegmentPoint(std::uint32_t segment, float t) const;
  // t in [0, 1] on the polygon of the knots (not on the Bezier curve).
  CPoint3f GetCurvePoint(float t) const;
  // Sum of the open segments' arc lengths from the current controls.
  float GetLength() const;
  // Unit vectors (the origin where the curve has no extent).
  CPoint3f GetTangent(std::uint32_t segment, float t) const;
  CPoint3f GetTangentAt(float s) const;
  // Arc-length fraction s to a segment and its local parameter, and back.
  void GetSegmentAndParam(float s, std::uint32_t& segment, float& t) const;
  float GetArcFraction(std::uint32_t segment, float t) const;
  // 0 when a fraction lies outside [0, 1].
  float GetLengthBetween(float a, float b) const;

  // Arc length of one cubic Bezier segment by the trapezoid rule on 50 samples of its derivative.
  static float BezierArcLength(const CPoint3f& p0, const CPoint3f& p1, const CPoint3f& p2, const CPoint3f& p3);

private:
  void ComputeParamSteps();
  void ComputeOpenStart();
  void ComputeOpenEnd();
  void ComputeInterior(std::uint32_t i);
  void ComputeSegmentLengths();
  float ChordParam(std::uint32_t segment, float remaining) const;

  std::uint32_t GetNumKnots() const { return static_cast<std::uint32_t>(m_vKnots.size()); }

  const std::vector<CPoint3f>& m_vKnots;
  const bool& m_bClosed;
  std::vector<CPoint3f> m_vInControl;
  std::vector<CPoint3f> m_vOutControl;
  std::vector<float> m_vParamStep;
  std::vector<float> m_vSegmentLength;
  float m_fTotalLength = 0.0f;
};

}  // namespace Mirevo
