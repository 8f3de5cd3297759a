#pragma once
// Clears the frame through the render system before anything is drawn; added with priority 100, so
// that it runs first in every frame.
#include "Kelm/BaseKelmProcess.h"
#include "Math/Point.h"

namespace Varnoth::Render {
class IRenderSystem;
}

namespace Varnoth::Kelm {

class CProcFrameClear : public CBaseKelmProcess {
public:
  const char* GetName() override { return "CProcFrameClear"; }
  void Init(const CKelmExecutionContext& context) override;
  ExecAction Exec(const CKelmExecutionContext& context) override;

  // Each takes effect at the next Exec.
  void SetColor(Math::CPoint4f colour) { m_colour = colour; }
  void SetDepth(float depth) { m_depth = depth; }
  void SetFlags(ULong flags) { m_flags = flags; }
  void SetStencil(ULong stencil) { m_stencil = stencil; }

protected:
  ~CProcFrameClear() override;

private:
  Render::IRenderSystem* m_renderSystem = nullptr;  // no reference: it outlives every process
  Math::CPoint4f m_colour{0.25f, 0.26f, 0.3f, 1.0f};
  ULong m_flags = 3;  // target and depth
  float m_depth = 1.0f;
  ULong m_stencil = 0;
};

}  // namespace Varnoth::Kelm
