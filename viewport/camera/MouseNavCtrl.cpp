/*
 * Ties a navigation control to its camera and gives it the help text.
 */
#include "Mirevo/MouseNavCtrl.h"

#include "Wexel/ViewportCamera.h"

namespace Mirevo {

CMouseNavCtrl::CMouseNavCtrl(CViewportCamera* ownerCamera)
    : helpText(Varnoth::Wexel::kMovementHelpText), owner(ownerCamera) {}

}  // namespace Mirevo
