// The movement help text of the cameras' navigation controls.
#include "Wexel/ViewportCamera.h"

namespace Varnoth::Wexel {

// Adjacent literals join into one string, so each line needs its own "\n". The keys are plain
// text, tied to no binding here: a change of the controls has to be repeated by hand.
const char kMovementHelpText[] =
    "MOVEMENT HELP:\n"
    "==============\n"
    "Click and drag to move in the active mode:\n"
    "  F1  Orbit\n"
    "  F2  Drive\n"
    "  F3  Pan\n"
    "  F4  Look\n"
    "Passive modes, without clicking:\n"
    "  F5  Free flight with six degrees of freedom: A, W, S, D slide, Q and E twist, the mouse buttons thrust\n"
    "  F6  Walk on the level plane: A, W, S, D move, C crouches, Space jumps\n"
    "  F7  Observer with a constrained up vector: the same keys\n"
    "Turn the mouse wheel slowly to change the scale.\n";

}  // namespace Varnoth::Wexel
