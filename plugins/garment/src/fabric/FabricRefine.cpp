// The render mesh made finer where its edges are long.
#include "ErrorHandler.h"
#include "fabric/Fabric.h"

namespace Mirevo {

using namespace Varnoth;

void CFabric::RefineMesh(float, ULong) { Raise("CFabric: the mesh refinement is not there yet"); }

}  // namespace Mirevo
