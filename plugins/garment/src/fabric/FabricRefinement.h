#pragma once
// The fabric's edge refinement: the render mesh made finer by bisecting its longest edges, longest
// first, until none is longer than the limit or the split budget is spent. Positions, texture
// coordinates and vertex values are interpolated at each midpoint; texture seams keep their own
// coordinates; every appended face keeps the subset and the face origin of the face it was cut from.
#include <vector>

#include "VarnothTypes.h"

namespace Varnoth::Voxadel {
class IMeshBuffer;
}

namespace Mirevo {

// Splits edges longer than maximumEdgeLength, at most maximumSplits times, in the mesh's arrays;
// appended faces get the origin of the face they were cut from (faceOrigins gains one word per
// appended face) and vertexValues one value per appended vertex, each at its face's or vertex's own
// index. An edge that more than two faces share, or that two faces run the same way, is split as a
// border of each face. Both halves of a split edge keep its flags; the new inner edges have none.
// Vertex values or face origins shorter than the mesh's counts, or a face naming a vertex or texture
// coordinate the mesh does not have, raise std::out_of_range (more than 2^30 faces
// std::length_error), and a limit not above 0 std::invalid_argument; each changes nothing. Ends with the mesh's Finalize(0) and Update(true).
void RefineFabricMesh(Varnoth::Voxadel::IMeshBuffer& mesh, std::vector<Varnoth::ULong>& faceOrigins,
                      std::vector<float>& vertexValues, float maximumEdgeLength, Varnoth::ULong maximumSplits);

}  // namespace Mirevo
