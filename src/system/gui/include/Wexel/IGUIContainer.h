#pragma once
// A grob that holds GUI grobs: the window manager, panels, grob lists and viewport containers.
// Coordinates are base units; "position" is a grob's "p3Position", relative to the contents
// position of the container that holds it.
#include "Math/Point.h"
#include "Render/IFramedRenderClient.h"
#include "Wexel/GUIHandles.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Varnoth::Wexel {

class IGUIContainer : public ICommon {
public:
  static constexpr Long iid = 442109;

  // [4] The container's absolute position.
  virtual Math::CPoint3f& GetPosition(Math::CPoint3f& position) = 0;
  // [5] The handles of the sub-grob that the container's GetSubGrob gives for `index`.
  virtual ReprHdls& GetSubGrobHandles(ReprHdls& handles, ULong index) = 0;
  // [6] The grob under the point (relative to the container's position), or null.
  virtual Voxadel::IGrob* HitTest(float x, float y) = 0;
  // [7] Moves a direct sub-grob to the end of the drawing order (drawn in front).
  virtual void BringToFront(Voxadel::IGrob* grob) = 0;
  // [8] Whether the container clips its sub-grobs to its contents area.
  virtual bool HasContentsArea() = 0;
  virtual void GetContentsArea(float& x, float& y, float& width, float& height) = 0;
  virtual void GetContentsDisplacement(float& dx, float& dy) = 0;
  // [11] The origin of the sub-grobs' positions: the absolute position plus the displacement.
  virtual Math::CPoint3f& GetContentsPosition(Math::CPoint3f& position) = 0;

protected:
  ~IGUIContainer() = default;
};

// A container's render-client operations with a frame around its contents: the render side calls
// BeginRender and EndRender around drawing its sub-objects (through its own interface of this id,
// whose two operations these are).
class IGUIContainer2 : public Render::IFramedRenderClient {
public:
  static constexpr Long iid = 732178;

  virtual void BeginRender() = 0;
  virtual void EndRender() = 0;
  virtual void Reserved14() = 0;
  virtual void Reserved15() = 0;

protected:
  ~IGUIContainer2() = default;
};

}  // namespace Varnoth::Wexel
