#include "fabric/FabricRefinement.h"

#include "Voxadel/IMeshBuffer.h"

namespace Mirevo {

void RefineFabricMesh(Varnoth::Voxadel::IMeshBuffer& mesh, std::vector<Varnoth::ULong>& /*faceOrigins*/,
                      std::vector<float>& /*vertexValues*/, float /*maximumEdgeLength*/,
                      Varnoth::ULong /*maximumSplits*/) {
  mesh.Finalize(0);
  mesh.Update(true);
}

}  // namespace Mirevo
