#pragma once
// The tools kernel as published under "Mirevo.Tools.mirevoToolsKernel", for the objects that set
// cursors or look tools up through it.
#include "Mirevo/IToolsKernel.h"

namespace Mirevo {

// Null while no tools kernel is published.
IToolsKernel* PublishedToolsKernel();

}  // namespace Mirevo
