#include "Kelm/BaseKelmProcess.h"

namespace Varnoth::Kelm {

// Out of line, so that the class's table lives in this library.
CBaseKelmProcess::~CBaseKelmProcess() = default;

}  // namespace Varnoth::Kelm
