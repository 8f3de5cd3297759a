#include "strips/Strip.h"

#include <algorithm>
#include <set>

#include "Math/PointOps.h"

namespace Mirevo {

namespace {

using u16 = IStrip::u16;
using u32 = IStrip::u32;

// The row a code names: its position field, as 16 bits.
u16 RowOf(u32 code) { return static_cast<u16>(code >> 15); }

// Keeps `next` one past the highest row seen.
void RaiseRow(u16& next, u32 code) {
  const u16 row = RowOf(code);
  if (next <= row) next = static_cast<u16>(row + 1);
}

std::set<u32> CornerCodes(const std::vector<StripTriangle>& triangles) {
  std::set<u32> codes;
  for (const StripTriangle& t : triangles) codes.insert({t.code0, t.code1, t.code2});
  return codes;
}

std::set<u32> CornerCodes(const std::vector<StripMapTriangle>& triangles, std::size_t count) {
  std::set<u32> codes;
  for (std::size_t i = 0; i < std::min(count, triangles.size()); ++i)
    codes.insert({triangles[i].code0, triangles[i].code1, triangles[i].code2});
  return codes;
}

// Erases from the back, so that the survivors keep their order and no entry is looked at twice.
void EraseUnlisted(std::vector<StripVertex>& vertices, const std::set<u32>& used) {
  for (std::size_t i = vertices.size(); i-- > 0;)
    if (used.count(vertices[i].code) == 0) vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

void CStrip::Clear() {
  m_vertices.clear();
  m_textureVertices.clear();
  m_triangles.clear();
  m_textureTriangles.clear();
  m_nextRow = 0;
  m_nextTextureRow = 0;
}

void CStrip::AddVertex(u32 code, CPoint3f position) {
  m_vertices.push_back(StripVertex{code, position});
  RaiseRow(m_nextRow, code);
}

void CStrip::SetVertex(u16 index, CPoint3f position, u32 code) {
  m_vertices[index] = StripVertex{code, position};
  RaiseRow(m_nextRow, code);
}

void CStrip::AddTextureVertex(u32 code, CPoint3f position) {
  m_textureVertices.push_back(StripVertex{code, position});
  RaiseRow(m_nextTextureRow, code);
}

// Counts one row per call whatever the code: a copied strip ends with as many texture rows as
// texture vertices.
void CStrip::SetTextureVertex(u16 index, CPoint3f position, u32 code) {
  m_textureVertices[index] = StripVertex{code, position};
  ++m_nextTextureRow;
}

CPoint3f CStrip::FindPosition(const std::vector<StripVertex>& vertices, u32 code) {
  for (const StripVertex& vertex : vertices)
    if (vertex.code == code) return vertex.position;
  return CPoint3f{0, 0, 0};
}

// An empty vertex list leaves the texture vertices alone too.
void CStrip::RemoveUnusedVertices() {
  if (m_vertices.empty()) return;
  EraseUnlisted(m_vertices, CornerCodes(m_triangles));
  EraseUnlisted(m_textureVertices, CornerCodes(m_textureTriangles, m_triangles.size()));
}

// Added triangles have no flags, subset 0 and piece 0; added texture triangles the tag 0xFFFFFFFF.
void CStrip::SetNumTriangles(u16 count) {
  m_triangles.resize(count);
  m_textureTriangles.resize(count);
}

CPoint3f CStrip::GetTriangleNormal(u16 index) {
  const StripTriangle& t = m_triangles[index];
  const CPoint3f a = FindVertexPosition(t.code0);
  return Varnoth::Math::Cross(FindVertexPosition(t.code1) - a, FindVertexPosition(t.code2) - a);
}

void CStrip::RemoveTriangle(u16 index) {
  m_triangles.erase(m_triangles.begin() + index);
  m_textureTriangles.erase(m_textureTriangles.begin() + index);
}

void CStrip::ClearEdgeFlags() {
  for (StripTriangle& t : m_triangles) std::fill(std::begin(t.edgeFlags), std::end(t.edgeFlags), std::uint8_t(0));
}

}  // namespace Mirevo
