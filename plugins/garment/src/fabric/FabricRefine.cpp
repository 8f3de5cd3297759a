// The render mesh made finer where its edges are long. Only the render mesh changes: each face the
// refinement appends takes the origin of the face it was cut from, so the pieces can be searched
// and dressed on the finer mesh, and each vertex it appends gets its interpolated value. The
// elements stay as they are, so the next full rebuild puts the coarse mesh back. The dirty flag and
// the pieces are left alone, and nobody is told.
#include "fabric/Fabric.h"
#include "fabric/FabricRefinement.h"

namespace Mirevo {

void CFabric::RefineMesh(float maximumEdgeLength, ULong maximumSplits) {
  RefineFabricMesh(*m_mesh, m_faceOrigins, m_vertexValues, maximumEdgeLength, maximumSplits);
}

}  // namespace Mirevo
