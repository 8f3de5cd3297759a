/*
 * Clears the render target on every run through the render system that Init looks up, so Init must
 * precede Exec.
 */
#include "Kelm/ProcFrameClear.h"

#include "processes/RenderSystemLookup.h"

namespace Varnoth::Kelm {

CProcFrameClear::~CProcFrameClear() = default;

void CProcFrameClear::Init(const CKelmExecutionContext&) { m_renderSystem = FindRenderSystem(); }

IKelmProcess::ExecAction CProcFrameClear::Exec(const CKelmExecutionContext&) {
  m_renderSystem->Clear(m_flags, &m_colour, m_depth, m_stencil);
  return eKeepRunning;
}

}  // namespace Varnoth::Kelm
