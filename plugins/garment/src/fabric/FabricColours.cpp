// The pieces shown in colours while the fabric is transparent: each piece its own colour, every face
// painted flat in its piece's colour, the same piece order always the same colours.
#include <vector>

#include "colours/PieceColourGenerator.h"
#include "fabric/Fabric.h"

namespace Mirevo {

using namespace Varnoth;

// Switching off changes nothing else: the colours stay in the render mesh.
void CFabric::SetTransparent(bool on, bool half) {
  m_transparent = on;
  if (!on) return;
  m_alpha = half ? 0.5f : 0.95f;
  ColourPieces();
}

// A vertex on the border of two pieces gets one colour entry per piece. Pieces are coloured one
// after the other, so the last piece a vertex was given a colour for is the only one to look at.
// Without pieces there is nothing to colour, and the colour channel stays off rather than name
// colours that do not exist.
void CFabric::ColourPieces() {
  CPieceColourGenerator generator;
  const ULong pieces = m_pieces.Count();
  std::vector<float> colours(static_cast<std::size_t>(pieces) * 4);
  for (ULong p = 0; p < pieces; ++p) generator.NextColour(m_alpha, &colours[p * 4]);

  m_mesh->SetNumColorChannels(0);  // the colours of an earlier colouring go
  if (pieces == 0) {
    BuildRenderMesh(true);
    return;
  }
  m_mesh->SetNumColorChannels(1);
  constexpr std::uint32_t kNoPiece = 0xFFFFFFFFu;
  const ULong vertices = m_mesh->GetNumVertices();
  std::vector<std::uint32_t> lastPiece(vertices, kNoPiece);
  std::vector<std::uint32_t> lastColour(vertices, 0);
  for (ULong p = 0; p < pieces; ++p) {
    for (const ULong* face = m_pieces.Begin(p); face != m_pieces.End(p); ++face) {
      const Voxadel::MeshFace corners = m_mesh->GetFace(*face);
      std::uint32_t colourOf[3];
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t v = corners.v[k];
        if (v >= vertices) {  // a face naming a vertex the mesh lacks cannot be built anyway
          colourOf[k] = 0;
          continue;
        }
        if (lastPiece[v] != p) {
          lastPiece[v] = p;
          lastColour[v] = m_mesh->AddColor(&colours[p * 4]);
        }
        colourOf[k] = lastColour[v];
      }
      m_mesh->SetColorFace(*face, colourOf);
    }
  }
  BuildRenderMesh(true);
}

}  // namespace Mirevo
