#pragma once
// Presents the finished frame through the render system; added with priority 0, so that it runs
// last in every frame.
#include "Kelm/BaseKelmProcess.h"

namespace Varnoth::Render {
class IRenderSystem;
}

namespace Varnoth::Kelm {

class CProcFrameSwapBuffers : public CBaseKelmProcess {
public:
  const char* GetName() override { return "CProcFrameSwapBuffers"; }
  void Init(const CKelmExecutionContext& context) override;
  ExecAction Exec(const CKelmExecutionContext& context) override;

protected:
  ~CProcFrameSwapBuffers() override;

private:
  Render::IRenderSystem* m_renderSystem = nullptr;  // no reference: it outlives every process
};

}  // namespace Varnoth::Kelm
