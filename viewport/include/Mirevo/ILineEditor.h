#pragma once
// The editor in which the user draws new lines click by click on a plane in a viewport. It keeps
// every finished line with the plane it was drawn on; one line at a time is the active line, whose
// points the user edits through the line's own control points.
#include "BaseObject.h"
#include "Math/Point.h"
#include "Math/Transform.h"

namespace Mirevo {

class CViewportCamera;
class I3DCurve;
class IViewport;

class ILineEditor : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 288575;
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CTransformf = Varnoth::Math::CTransformf;

  // Puts the editor into the viewport's selection; the viewport is kept without a reference (its
  // selection holds the editor). The value is only kept.
  virtual void Attach(IViewport* viewport, Long value) = 0;                                      // 4
  // Takes the editor out of the viewport's selection and forgets the viewport.
  virtual void Detach() = 0;                                                                     // 5
  // No lines, identity plane, polylines, edition mode 0.
  virtual void Reset() = 0;                                                                      // 6
  // 0 draws polylines, 1 auto splines; any other kind draws nothing.
  virtual void SetLineKind(Long kind) = 0;                                                       // 7
  virtual Long GetLineKind() = 0;                                                                // 8
  // The plane through `origin` spanned by the two axes.
  virtual void SetPlane(const CPoint3f& origin, const CPoint3f& axis1, const CPoint3f& axis2) = 0;  // 9
  // The plane facing the camera, just beyond its near plane (nearSide) or just before its far
  // plane. The value is not used.
  virtual void SetPlaneFromCamera(CViewportCamera* camera, Long value, bool nearSide) = 0;       // 10
  virtual ULong GetNumDrawnLines() = 0;                                                          // 11
  // Null outside the finished lines.
  virtual I3DCurve* GetDrawnLine(ULong index) = 0;                                               // 12
  virtual I3DCurve* GetActiveLine() = 0;                                                         // 13
  // World to drawing-plane frame; the plane is z = 0 of that frame.
  virtual CTransformf GetPlane() = 0;                                                            // 14
  // The line becomes the active one and its plane the current plane.
  virtual void ActivateLine(ULong index) = 0;                                                    // 15
  // No line is active any more.
  virtual void EndLine() = 0;                                                                    // 16
  // Kept with its plane (world to plane frame), and made the active line.
  virtual void AddDrawnLine(I3DCurve* line, const CTransformf& plane) = 0;                       // 17
  virtual void RemoveDrawnLine(ULong index) = 0;                                                 // 18

protected:
  ~ILineEditor() = default;
};

}  // namespace Mirevo
