#pragma once
// Where the edit viewport's camera looks at a section from: along the section's normal, at the
// centre of its points' box, from far enough away that the viewport's framing then only has to
// bring the eye closer.
#include <vector>

#include "Math/Point.h"

namespace Mirevo {

struct SectionView {
  Varnoth::Math::CPoint3f eye;
  Varnoth::Math::CPoint3f centre;
  Varnoth::Math::CPoint3f up;
};

// Units between the eye and the section's centre.
constexpr float kSectionViewDistance = 500.0f;

// The eye `kSectionViewDistance` along `normal` from the centre of the points' box, looking back
// at it. The up direction lies in the section's plane: the side n x z itself, or, for a view
// mostly along y, the view crossed with that side. A normal along z has no such side: x stands in
// for it, so that the camera never gets an up direction of no length.
SectionView FrameSection(const std::vector<Varnoth::Math::CPoint3f>& points, const Varnoth::Math::CPoint3f& normal);

}  // namespace Mirevo
