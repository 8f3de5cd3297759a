// The fabric split into pieces along its flagged edges, and each face's piece as its element
// triangle records it.
#include "ErrorHandler.h"
#include "Mirevo/IStrip.h"
#include "fabric/Fabric.h"
#include "fabric/PieceSearch.h"

namespace Mirevo {

using namespace Varnoth;

// A mesh without faces has no pieces, and its piece meshes stay as they were.
void CFabric::FindPieces() {
  SplitIntoPieces(*m_mesh, m_pieces);
  if (m_pieces.Count() == 0) {
    m_numPieces = 0;
    return;
  }
  for (ULong p = 0; p < m_pieces.Count(); ++p) {
    for (const ULong* face = m_pieces.Begin(p); face != m_pieces.End(p); ++face) {
      u16 triangle = 0;
      if (IStrip* element = OriginElement(*face, triangle)) element->SetTrianglePiece(triangle, p);
    }
  }
  m_numPieces = m_pieces.Count();
  if (m_transparent) ColourPieces();
  ResetPieceMeshes();
}

ULong CFabric::GetFacePiece(ULong face) {
  u16 triangle = 0;
  IStrip* element = OriginElement(face, triangle);
  if (element == nullptr) Raise(Format("CFabric: face %u comes from no element triangle", face));
  return element->GetTrianglePiece(triangle);
}

}  // namespace Mirevo
