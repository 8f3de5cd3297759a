#include "tools/node/MoveNodeTool.h"

namespace Mirevo {

// The node keeps the tool: the caller of SetNode restores it.
void CMoveNodeTool::FinalizeTool() {}

Varnoth::ULong CMoveNodeTool::GetNumSubObjects(Varnoth::ICommon*) { return 0; }

void CMoveNodeTool::GetSubObject(ULong, IRenderSystemClient*&, CTransformf&) {}

}  // namespace Mirevo
