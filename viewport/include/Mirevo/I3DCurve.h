#pragma once
// The curves the line tools create by class id and drive only through these tables: a polyline and
// an auto spline answer I3DCurve and their own kind's interface on the same sub-object.
//
// Segments: n points give n - 1 segments on an open curve (segment i joins points i and i + 1),
// n on a closed one (segment n - 1 joins the last point to the first). Indexes outside the points
// change nothing; getters then answer the origin.
#include "BaseObject.h"
#include "Math/Point.h"

namespace Mirevo {

class I3DCurve : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 312195;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using ULong = Varnoth::ULong;

  // Samples per segment for picking and for the box (the spline also draws that many pieces).
  virtual void SetNumSubdivisions(ULong count) = 0;                          // 4
  virtual ULong GetNumSubdivisions() = 0;                                    // 5
  virtual CPoint3f GetSegmentPoint(ULong segment, float t) = 0;              // 6
  // t in [0, 1] over the polygon of the points.
  virtual CPoint3f GetCurvePoint(float t) = 0;                               // 7
  // Takes its arguments and does nothing.
  virtual void ReservedOperation(ULong a, ULong b, ULong c) = 0;             // 8
  virtual float GetLength() = 0;                                             // 9
  // Linear along the points, parametrised as an open curve.
  virtual CPoint3f GetUniformPoint(float t) = 0;                             // 10
  // There is no way back to an open curve.
  virtual void Close() = 0;                                                  // 11
  virtual bool IsClosed() = 0;                                               // 12
  // Rebuilds the drawn line and the control points; edits show after it.
  virtual void Update() = 0;                                                 // 13
  // New points are the origin.
  virtual void SetNumPoints(ULong count) = 0;                                // 14
  virtual ULong GetNumPoints() = 0;                                          // 15
  virtual void SetPoint(ULong index, const CPoint3f& point) = 0;             // 16
  virtual CPoint3f GetPoint(ULong index) = 0;                                // 17
  virtual void AddPoint(const CPoint3f& point) = 0;                          // 18
  // Where `position` puts the point is the curve kind's rule; answers the new point count.
  virtual ULong InsertPoint(ULong position, const CPoint3f& point) = 0;      // 19
  virtual void DeletePoint(ULong index) = 0;                                 // 20
  // Packed 32-bit colours, handed unchanged to the mesh.
  virtual void SetColor(ULong color) = 0;                                    // 21
  virtual ULong GetColor() = 0;                                              // 22
  // Of the control points.
  virtual void ClearSelection() = 0;                                         // 23
  virtual bool HasSegmentColors() = 0;                                       // 24
  virtual void SetSegmentColors(bool on) = 0;                                // 25
  // Turns segment colours on at the first call and runs Update.
  virtual void SetSegmentColor(ULong segment, ULong color) = 0;              // 26
  // The curve colour while segment colours are off.
  virtual ULong GetSegmentColor(ULong segment) = 0;                          // 27
  virtual void SetFlag(bool on) = 0;                                         // 28
  virtual bool GetFlag() = 0;                                                // 29
  // The tool id of the edition tool for this curve kind.
  virtual const char* GetEditionToolName() = 0;                              // 30

protected:
  ~I3DCurve() = default;
};

class I3DPolyline : public I3DCurve {
public:
  static constexpr Varnoth::Long iid = 603913;

  // A value kept for the caller; the polyline does not use it.
  virtual void SetAuxValue(Varnoth::Long value) = 0;                         // 31
  virtual Varnoth::Long GetAuxValue() = 0;                                   // 32

protected:
  ~I3DPolyline() = default;
};

class I3DAutoSpline : public I3DCurve {
public:
  static constexpr Varnoth::Long iid = 114136;
  using Long = Varnoth::Long;

  // The Bezier control before (In) or after (Out) knot `index`. Out of range, `out` is left alone
  // and the number of controls is answered.
  virtual Long GetInControlPoint(Long index, CPoint3f& out) = 0;             // 31
  virtual Long GetOutControlPoint(Long index, CPoint3f& out) = 0;            // 32
  virtual void SetSubdivisionCount(ULong count) = 0;                         // 33
  virtual void GetSubdivisionCount(ULong& count) = 0;                        // 34
  // The Bezier controls and the arc lengths from the knots.
  virtual void ComputeControlPoints() = 0;                                   // 35
  // Unit tangents, at a segment's parameter and at a global arc-length fraction.
  virtual void GetTangent(ULong segment, float t, CPoint3f& out) = 0;       // 36
  virtual void GetTangentAt(float s, CPoint3f& out) = 0;                    // 37
  // Arc-length fraction to segment and local parameter, and back.
  virtual void GetSegmentAndParam(float s, ULong& segment, float& t) = 0;   // 38
  virtual void GetArcFraction(ULong segment, float t, float& out) = 0;      // 39
  // 0 when a fraction lies outside [0, 1].
  virtual void GetLengthBetween(float a, float b, float& out) = 0;          // 40

protected:
  ~I3DAutoSpline() = default;
};

}  // namespace Mirevo
