#pragma once
// The render system: the outside library that draws every frame. It publishes itself as
// "RenderSystem.renderSystem" and "Kelm.renderSystem". Operations are declared in the order of the
// interface's table; later ones join in their place.
#include "BaseObject.h"
#include "Kelm/IResource.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Transform.h"
#include "Render/IRenderBuffer.h"
#include "Render/IRenderSystemClient.h"

namespace Varnoth::Render {

class IRenderSystem : public ICommon {
public:
  static constexpr Long iid = 9;
  // What Clear takes in its flags.
  enum ClearFlags : ULong { eClearTarget = 1, eClearDepth = 2, eClearStencil = 4 };
  // What GetStatus answers; any other value is usable too.
  enum Status : Long { eStatusUsable = 0, eStatusNoContext = 1, eStatusDriverTooOld = 2 };

  // Whether this machine can draw at all; asked before any window exists. A started render system
  // answers eStatusNoContext once its context went with the window: nothing can be drawn or
  // written into buffers then.
  virtual Long GetStatus() = 0;
  // Shows the finished frame: the cursor is drawn over it, then it is swapped to the screen.
  virtual void Present() = 0;
  // Draws the client and its sub-objects at once, in order, under the world transform set (see
  // IRenderSystemClient.h); a null client draws nothing. While a client draws, the world transform
  // is its own (GetWorldTransform answers it); the one set is back when RenderClient returns.
  virtual void RenderClient(IRenderSystemClient* client, ICommon* camera, ULong mode) = 0;
  // The colour is RGBA; the result is the render system's status code.
  virtual Long Clear(ULong flags, const Math::CPoint4f* colour, float depth, ULong stencil) = 0;

  virtual void ShowCursor(bool show) = 0;
  virtual bool IsCursorShown() = 0;
  // The hot spot is in the texture's pixels; the texture is a resource of the texture system.
  virtual void SetCursor(Long hotSpotX, Long hotSpotY, Kelm::IResource* texture) = 0;
  // 0 to 1 across the client area.
  virtual void SetCursorPosition(float x, float y) = 0;

  // A buffer of `elementCount` elements of the layout. A buffer rewritten every frame is made
  // (true, true, false), one filled once (false, false, false).
  virtual void CreateRenderBuffer(AutoPtr<IRenderBuffer>& out, ULong elementCount, const CRenderBufferLayout& layout,
                                  bool dynamic, bool writeOnly, bool softwareProcessing) = 0;
  virtual void CreateMultiRenderBuffer(AutoPtr<IMultiRenderBuffer>& out) = 0;

  // The transforms of what is drawn next; identity until set. Pre-transformed vertices ignore them.
  virtual void SetWorldTransform(const Math::CTransformf& transform) = 0;
  virtual void SetViewTransform(const Math::CTransformf& transform) = 0;
  virtual void SetProjection(const Math::CMatrix4f& projection) = 0;
  virtual void GetWorldTransform(Math::CTransformf& transform) = 0;
  virtual void GetViewTransform(Math::CTransformf& transform) = 0;
  virtual void GetProjection(Math::CMatrix4f& projection) = 0;
  // The rectangle of what is drawn next, in pixels from the frame's top left, and its depth range.
  // It is the whole frame at the start and after every resize. Clear clears only inside it;
  // pre-transformed vertices (the GUI's) keep their screen pixels whatever it is.
  virtual void SetViewport(ULong x, ULong y, ULong width, ULong height, float minZ, float maxZ) = 0;
  virtual void GetViewport(ULong& x, ULong& y, ULong& width, ULong& height, float& minZ, float& maxZ) = 0;

protected:
  ~IRenderSystem() = default;
};

}  // namespace Varnoth::Render
