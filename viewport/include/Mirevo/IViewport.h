/*
 * Declares a purely abstract contract, so callers drive a view through its virtual table and
 * depend on no implementation class. Control enters through the mode, camera and framing calls,
 * while picked objects travel as hit records into a selection that callers can read back. The
 * scene root and the navigation node are set separately, both as scene-graph nodes. Angles,
 * lengths and colours pass as plain values, and scene objects pass as raw pointers.
 */
#pragma once
// A 3D view: its part of the render window, its camera, its scene root, its navigation modes and
// the selection of pickable objects.
#include <vector>

#include "BaseObject.h"
#include "Math/AABBox.h"
#include "Math/Point.h"

namespace Mirevo {

// Names are enough here because these types appear only behind pointers, references or a pointer
// to a vector; code that walks the selection needs the full CHitTestInfo.
class CHitTestInfo;
class CViewportCamera;
class ISceneGraphNode;
class ISensitive;

// The values are explicit and leave gaps at 3, 8 and 9, so they can't serve as a dense array
// index.
enum ViewportMode : std::int32_t {
  eModeOrbit = 0,
  eModePan = 1,
  eModeZoom = 2,
  eModeSelection = 4,
  eModeMove = 5,
  eModeZoomRectangle = 6,
  eModeCreation = 7,
  eModeNone = 10,
};

// Declaration order fixes the virtual slots noted beside the methods; inserting or reordering one
// shifts those after it and breaks callers built against the old layout.
class IViewport : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 691224;

  virtual void Render() = 0;                                                                       // 4
  // The viewport's part of the window, all as fractions of the window size.
  virtual void SetViewportRect(const Varnoth::Math::CPoint2f& leftTop, float width, float height) = 0;  // 5
  // The references are outputs in SetViewportRect's fractions: left top (0.5, 0), width 0.5,
  // height 1 is the right half, starting at pixel 800 of a 1600-pixel-wide window.
  virtual void GetViewportRect(Varnoth::Math::CPoint2f& leftTop, float& width, float& height) = 0;      // 6
  virtual void SetClearColor(const Varnoth::Math::CPoint4f& colour) = 0;                           // 7
  virtual Varnoth::Math::CPoint4f GetClearColor() = 0;                                              // 8
  virtual void SetSceneRoot(ISceneGraphNode* root) = 0;                                             // 9
  virtual ISceneGraphNode* GetSceneRoot() = 0;                                                      // 10
  virtual void UpdateNavigationLimits() = 0;                                                        // 11
  virtual CViewportCamera* GetCamera() = 0;                                                         // 12
  virtual void UpdateProjection() = 0;                                                              // 13
  virtual void SetViewportMode(ViewportMode mode) = 0;                                              // 14
  virtual void SetSecondaryMode(ViewportMode mode) = 0;                                             // 15
  virtual ViewportMode GetViewportMode() = 0;                                                       // 16
  virtual ViewportMode GetSecondaryMode() = 0;                                                      // 17
  virtual void ClearSelection() = 0;                                                                // 18
  virtual void AddToSelection(const CHitTestInfo& hit, Varnoth::Long focusMode) = 0;                // 19
  // Removal is keyed by the object, whereas adding takes a whole hit record.
  virtual void RemoveFromSelection(ISensitive* object) = 0;                                         // 20
  virtual std::vector<CHitTestInfo>* GetSelection() = 0;                                            // 21
  virtual void SetNavigationNode(ISceneGraphNode* node) = 0;                                        // 22
  virtual ISceneGraphNode* GetNavigationNode() = 0;                                                 // 23
  virtual void ResetNavigationNode() = 0;                                                           // 24
  virtual void UpdateNavigationAngles() = 0;                                                        // 25
  virtual void FrameScene(bool adjustPlanes) = 0;                                                   // 26
  virtual void FrameBox(const Varnoth::Math::CAABBox& box, bool adjustPlanes) = 0;                  // 27
  // Corners in normalised screen units (-1..1).
  virtual void FrameScreenRect(const Varnoth::Math::CPoint2f& corner1, const Varnoth::Math::CPoint2f& corner2,
                               bool adjustPlanes) = 0;                                              // 28
  virtual void SetFramingScale(float scale) = 0;                                                    // 29

protected:
  // Protected and non-virtual, so outside code can't delete a view through this interface.
  ~IViewport() = default;
};

}  // namespace Mirevo
