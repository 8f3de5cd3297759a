/*
 * Presents the frame on every run through the render system that Init looks up, and stays
 * scheduled by returning eKeepRunning.
 */
#include "Kelm/ProcFrameSwapBuffers.h"

#include "processes/RenderSystemLookup.h"

namespace Varnoth::Kelm {

CProcFrameSwapBuffers::~CProcFrameSwapBuffers() { m_renderSystem = nullptr; }

void CProcFrameSwapBuffers::Init(const CKelmExecutionContext&) { m_renderSystem = FindRenderSystem(); }

IKelmProcess::ExecAction CProcFrameSwapBuffers::Exec(const CKelmExecutionContext&) {
  m_renderSystem->Present();
  return eKeepRunning;
}

}  // namespace Varnoth::Kelm
