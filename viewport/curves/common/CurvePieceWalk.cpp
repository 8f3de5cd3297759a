#include "curves/common/CurvePieceWalk.h"

#include "Math/TransformOps.h"
#include "Mirevo/I3DCurve.h"

namespace Mirevo {

using Varnoth::ULong;
using Varnoth::Math::CPoint3f;

namespace {

// Feeds the samples in order; every sample after the first ends a piece that lies in the segment
// of the sample before it.
class CPieceWalker {
public:
  CPieceWalker(const Varnoth::Math::CTransformf& frame, const std::function<bool(const CCurvePiece&)>& test)
      : m_frame(frame), m_test(test) {}

  // `segment` is the segment the sample starts or lies in; `endsLine` marks the samples whose
  // piece from them onwards reaches the end of the line.
  bool Sample(const CPoint3f& local, ULong segment, bool endsLine) {
    const CPoint3f sample = Varnoth::Math::TransformPoint(m_frame, local);
    bool hit = false;
    if (m_started) {
      m_piece.to = sample;
      hit = m_test(m_piece);
    }
    m_started = true;
    m_piece.from = sample;
    m_piece.segment = segment;
    m_piece.endsLine = endsLine;
    return hit;
  }

private:
  const Varnoth::Math::CTransformf& m_frame;
  const std::function<bool(const CCurvePiece&)>& m_test;
  bool m_started = false;
  CCurvePiece m_piece;
};

}  // namespace

bool FindCurvePiece(I3DCurve& curve, ULong samplesPerSegment, const Varnoth::Math::CTransformf& frame,
                    const std::function<bool(const CCurvePiece&)>& test) {
  const ULong n = curve.GetNumPoints();
  const ULong k = samplesPerSegment;
  if (n < 2 || k == 0) return false;
  const float step = 1.0f / static_cast<float>(k);
  const bool closed = curve.IsClosed();
  CPieceWalker walker(frame, test);
  for (ULong s = 0; s + 1 < n; ++s) {
    for (ULong j = 0; j < k; ++j) {
      // The last sample of an open curve's last segment starts its final piece.
      const bool last = !closed && s + 2 == n && j + 1 == k;
      if (walker.Sample(curve.GetSegmentPoint(s, static_cast<float>(j) * step), s, last)) return true;
    }
  }
  if (!closed) return walker.Sample(curve.GetPoint(n - 1), n - 1, true);
  for (ULong j = 0; j <= k; ++j) {
    if (walker.Sample(curve.GetSegmentPoint(n - 1, static_cast<float>(j) * step), n - 1, true)) return true;
  }
  return false;
}

}  // namespace Mirevo
