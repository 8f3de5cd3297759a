/*
 * Builds a filled rectangle and its outline from the same four corners. Init has to come before
 * Place, which writes only positions and colours into the vertices and the channel Init made. Both
 * meshes are dynamic, so a moved rectangle needs no explicit refill.
 */
#include "meshes/RectangleOverlay.h"

#include <initializer_list>

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kLineList = 2;

void SetIndices(CSuperSimpleMesh& mesh, std::initializer_list<Word> indices) {
  mesh.SetNumIndices(static_cast<ULong>(indices.size()));
  ULong i = 0;
  for (Word index : indices) mesh.SetIndex(i++, index);
}

}  // namespace

void CRectangleOverlay::Init(Render::IMaterialResource* material) {
  for (CSuperSimpleMesh* mesh : {&m_fill, &m_outline}) {
    mesh->Init(true, false);
    mesh->SetNumVertices(4);
    mesh->SetNumColorChannels(1);
    mesh->SetMaterial(material);
  }
  SetIndices(m_fill, {0, 3, 1, 0, 2, 3});
  // Only the outline changes type; the fill keeps the mesh's default, the triangle list.
  m_outline.SetPrimitiveType(kLineList);
  // Corners are numbered row by row, so the outline visits 0, 1, 3, 2; going 0, 1, 2, 3 would
  // cross the rectangle diagonally.
  SetIndices(m_outline, {0, 1, 1, 3, 3, 2, 2, 0});
}

void CRectangleOverlay::Place(const Math::CPoint2f& a, const Math::CPoint2f& b) {
  const Math::CPoint4f corners[4] = {{a.x, a.y, 0, 1}, {b.x, a.y, 0, 1}, {a.x, b.y, 0, 1}, {b.x, b.y, 0, 1}};
  for (ULong i = 0; i < 4; ++i) {
    m_fill.SetVertex(i, corners[i]);
    m_outline.SetVertex(i, corners[i]);
    m_fill.SetColor(0, i, kFillColour);
    m_outline.SetColor(0, i, kOutlineColour);
  }
}

}  // namespace Mirevo
