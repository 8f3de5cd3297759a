#pragma once
// The pieces of a curve's sampled line, in drawing order, for the line picks: the curve's own
// insertion pick, the line selector and the auto-spline tool's insertion test. Each segment gives
// k samples (parameters j/k); the line then runs to the last point of an open curve, or along the
// closing segment back to point 0 of a closed one. A piece joins two consecutive samples and is
// named by the segment it lies in, so every user derives its index from one rule.
#include <functional>

#include "Math/Point.h"
#include "Math/Transform.h"
#include "VarnothTypes.h"

namespace Mirevo {

class I3DCurve;

struct CCurvePiece {
  Varnoth::ULong segment = 0;  // the segment the piece lies in; the closing segment is n - 1
  // The piece reaches the end of the line: the last piece of an open curve, or a piece of the
  // closing segment of a closed one.
  bool endsLine = false;
  Varnoth::Math::CPoint3f from;  // in the frame the walk was given
  Varnoth::Math::CPoint3f to;

  // Where the polyline's InsertPoint splits this piece: the segment, n - 1 for the last piece of an
  // open curve and n for the closing segment (I3DCurve.h).
  Varnoth::ULong LineCode() const { return endsLine ? segment + 1 : segment; }
  // The position a point inserted on this piece takes among the curve's points.
  Varnoth::ULong InsertionIndex() const { return segment + 1; }
};

// Calls `test` with each piece, its ends brought through `frame`, until it answers true; answers
// whether one did. A curve of fewer than two points, or zero samples per segment, has no piece.
bool FindCurvePiece(I3DCurve& curve, Varnoth::ULong samplesPerSegment, const Varnoth::Math::CTransformf& frame,
                    const std::function<bool(const CCurvePiece&)>& test);

}  // namespace Mirevo
