#pragma once
// The quad of a grob that draws through its active "ControlForms." look: the GUI's render object
// for such grobs, told the grob it draws.
#include "Voxadel/IGrob.h"
#include "Wexel/IGUIRenderObject.h"

namespace StandIn {

Varnoth::AutoPtr<Varnoth::Wexel::IGUIRenderObject> MakeControlFormsQuad(Varnoth::Voxadel::IGrob* grob);

}  // namespace StandIn
