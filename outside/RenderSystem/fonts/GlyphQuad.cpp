/*
 * Trims quads to the box of their text before they become vertices. A direction without a size
 * gets infinite edges, so the comparisons in CutToClip need no special case for it.
 */
#include "fonts/GlyphQuad.h"

#include <limits>

namespace Varnoth::Render {
namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// Moves one edge of the quad (and of its texels) inwards to `edge`, in proportion.
void MoveEdge(float& near, float far, float& atlasNear, float atlasFar, float edge) {
  // A quad from 10 to 20 with texels 100 to 110, cut at 13, has a share of 0.3 and now starts at
  // texel 103. For right and bottom edges both differences are negative and the share stays
  // positive.
  float share = (edge - near) / (far - near);
  atlasNear += share * (atlasFar - atlasNear);
  near = edge;
}

}  // namespace

CTextClip ClipOf(const CTextParams& params) {
  CTextClip clip{-kUnlimited, -kUnlimited, kUnlimited, kUnlimited};
  if (params.width > 0) {
    clip.left = static_cast<float>(params.x);
    // Summed as double, since the sum of two large integers could overflow.
    clip.right = static_cast<float>(static_cast<double>(params.x) + params.width);
  }
  if (params.height > 0) {
    clip.top = static_cast<float>(params.y);
    clip.bottom = static_cast<float>(static_cast<double>(params.y) + params.height);
  }
  return clip;
}

bool CutToClip(CGlyphQuad& quad, const CTextClip& clip) {
  // Also keeps MoveEdge from dividing by zero: a quad that passes has some extent on the side
  // being cut.
  if (quad.left >= clip.right || quad.right <= clip.left || quad.top >= clip.bottom || quad.bottom <= clip.top) return false;
  if (quad.left < clip.left) MoveEdge(quad.left, quad.right, quad.atlasLeft, quad.atlasRight, clip.left);
  if (quad.right > clip.right) MoveEdge(quad.right, quad.left, quad.atlasRight, quad.atlasLeft, clip.right);
  if (quad.top < clip.top) MoveEdge(quad.top, quad.bottom, quad.atlasTop, quad.atlasBottom, clip.top);
  if (quad.bottom > clip.bottom) MoveEdge(quad.bottom, quad.top, quad.atlasBottom, quad.atlasTop, clip.bottom);
  return true;
}

}  // namespace Varnoth::Render
