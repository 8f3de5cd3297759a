#pragma once
// The split of a render mesh into pieces by flooding across edges. The flood leaves a face across
// each edge whose flag on that face is clear; the flag is read on the face being left only, so an
// edge flagged on one side stops the flood that reaches the flagged face first and lets through the
// one that reaches the other face first. An edge flagged on both sides separates.
#include "fabric/PieceList.h"

namespace Varnoth::Voxadel {
class IMeshBuffer;
}

namespace Mirevo {

// Fills `pieces` from the mesh's faces and edge flags; a mesh without faces gives no piece. Pieces
// are numbered by their lowest face, and each lists its faces in the order a depth-first flood from
// that face visits them.
void SplitIntoPieces(Varnoth::Voxadel::IMeshBuffer& mesh, CPieceList& pieces);

}  // namespace Mirevo
