#pragma once
// The end of a line drawn click by click, whose last point follows the mouse. When the user ends
// the line, the following point is dropped, and a line ended on its first point is closed: either
// the following point lies on the first (on screen, strictly within the camera's hit tolerance), or
// the last click landed on it, whose duplicate of the first point is dropped as well.

namespace Mirevo {

class I3DCurve;
class CViewportCamera;

enum class EDrawnLineEnd {
  // Fewer than three points: nothing was changed.
  eTooShort,
  // Three points whose middle one lies on the first: the following point was dropped and the two
  // others kept, open. The curve is not updated.
  eKeptTwo,
  // The following point was dropped and the line closed when it ended on its first point; the curve
  // is not updated.
  eFinished,
};

EDrawnLineEnd FinishDrawnLine(I3DCurve& curve, const CViewportCamera& camera);

}  // namespace Mirevo
