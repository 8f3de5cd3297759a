#include "curves/collection/ScreenRectangleClip.h"

namespace Mirevo {

using Varnoth::Math::CPoint2f;

namespace {

enum RegionCode : unsigned { eInside = 0, eLeft = 1, eRight = 2, eBelow = 4, eAbove = 8 };

struct CRectangle {
  float left, right, bottom, top;

  unsigned CodeOf(const CPoint2f& p) const {
    unsigned code = eInside;
    if (p.y > top) code |= eAbove;
    else if (p.y < bottom) code |= eBelow;
    if (p.x > right) code |= eRight;
    else if (p.x < left) code |= eLeft;
    return code;
  }

  // The point where the segment from `outside` towards `other` meets the edge `code` names.
  CPoint2f OntoEdge(const CPoint2f& outside, const CPoint2f& other, unsigned code) const {
    const float dx = other.x - outside.x, dy = other.y - outside.y;
    if (code & eAbove) return {outside.x + dx * (top - outside.y) / dy, top};
    if (code & eBelow) return {outside.x + dx * (bottom - outside.y) / dy, bottom};
    if (code & eRight) return {right, outside.y + dy * (right - outside.x) / dx};
    return {left, outside.y + dy * (left - outside.x) / dx};
  }
};

}  // namespace

bool SegmentMeetsRectangle(CPoint2f a, CPoint2f b, const CPoint2f& leftTop, const CPoint2f& rightBottom) {
  const CRectangle rectangle{leftTop.x, rightBottom.x, rightBottom.y, leftTop.y};
  unsigned codeA = rectangle.CodeOf(a);
  unsigned codeB = rectangle.CodeOf(b);
  // Every step puts one end on an edge it lay beyond; two steps per end settle it.
  for (int step = 0; step < 8; ++step) {
    if ((codeA | codeB) == eInside) return true;
    if ((codeA & codeB) != 0) return false;
    if (codeA != eInside) {
      a = rectangle.OntoEdge(a, b, codeA);
      codeA = rectangle.CodeOf(a);
    } else {
      b = rectangle.OntoEdge(b, a, codeB);
      codeB = rectangle.CodeOf(b);
    }
  }
  return false;
}

}  // namespace Mirevo
