/*
 * Asks the kernel for a viewport by class id and then for its IViewport interface, raising at the
 * first step that fails. The rounds are sequential: the first one's references are gone before the
 * second creation.
 */
#include "selftest/ViewportTest.h"

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Mirevo/IViewport.h"
#include "grob/Viewport.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

void MakeAndReleaseViewport() {
  AutoPtr<ICommon> made = Core::CKernel::GetInstance().CreateObject(CViewport::implID);
  if (made == nullptr) Raise(Format("ViewportTest: the kernel made no viewport (class %u)", unsigned(CViewport::implID)));
  AutoPtr<IViewport> viewport = made;
  if (viewport == nullptr) Raise("ViewportTest: the object made for the viewport class does not answer IViewport");
}

}  // namespace

void CViewportTest::Run() {
  MakeAndReleaseViewport();
  MakeAndReleaseViewport();
}

}  // namespace Mirevo
