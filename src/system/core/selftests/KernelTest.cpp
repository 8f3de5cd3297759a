#include "selftests/CoreSelfTests.h"

#include "Logger.h"

namespace Varnoth::Core {

// Creating the logger connects to the logger tool, and starts the tool when none runs; the
// returned pointer goes at once and releases it.
void CKernelTest::Run() { CKernel::GetInstance().CreateObject(CLogger::implID); }

}  // namespace Varnoth::Core
