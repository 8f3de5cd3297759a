/*
 * Stores a strip's geometry in four vectors. Triangles name their corners by vertex code, not by
 * index, so a corner's position is found by searching the vertices for that code. Adding or
 * setting a vertex also moves the row counters, from which new rows are handed out. Indexed access
 * is unchecked: the caller keeps the index below the list's size.
 */
#pragma once
// One strip of the mold's surface: coded vertices and triangles, and the parallel texture
// vertices and texture triangles. Pure data; lookups by code are linear from the front.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Mirevo/IStrip.h"

namespace Mirevo {

class CStrip : public Varnoth::CObject<Varnoth::CBaseObject, IStrip> {
public:
  static constexpr Varnoth::ULong implID = 894745;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CStrip";

  const char* GetName() override { return "CStrip"; }
  Varnoth::ULong GetImplID() override { return implID; }

  void Clear() override;
  // Leaves m_nextRow as it is, so shrinking the list frees no row for NewRow.
  void SetNumVertices(u16 count) override { m_vertices.resize(count); }
  u32 GetNumVertices() override { return static_cast<u32>(m_vertices.size()); }
  void AddVertex(u32 code, CPoint3f position) override;
  void SetVertexPosition(u16 index, CPoint3f position) override { m_vertices[index].position = position; }
  void SetVertex(u16 index, CPoint3f position, u32 code) override;
  CPoint3f GetVertexPosition(u16 index) override { return m_vertices[index].position; }
  // The first vertex with the code wins; an unknown code gives (0, 0, 0), which looks the same as
  // a vertex at the origin.
  CPoint3f FindVertexPosition(u32 code) override { return FindPosition(m_vertices, code); }
  u32 GetVertexCode(u16 index) override { return m_vertices[index].code; }
  void RemoveUnusedVertices() override;
  void SetNumTriangles(u16 count) override;
  u32 GetNumTriangles() override { return static_cast<u32>(m_triangles.size()); }
  // Appends to one list only: the caller adds the texture triangle separately, and RemoveTriangle
  // needs both at the index.
  void AddTriangle(StripTriangle triangle) override { m_triangles.push_back(triangle); }
  StripTriangle GetTriangle(u16 index) override { return m_triangles[index]; }
  void SetTriangle(u16 index, StripTriangle triangle) override { m_triangles[index] = triangle; }
  // Cross product of the edges from the first corner to the second and third, not scaled to length
  // 1: corners (0,0,0), (2,0,0), (0,2,0) give (0,0,4).
  CPoint3f GetTriangleNormal(u16 index) override;
  void RemoveTriangle(u16 index) override;
  void SetCut(bool cut) override { m_cut = cut; }
  bool IsCut() override { return m_cut; }
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  void SetEdgeFlag(u16 triangle, u16 edge, std::uint8_t value) override { m_triangles[triangle].edgeFlags[edge] = value; }
  std::uint8_t GetEdgeFlag(u16 triangle, u16 edge) override { return m_triangles[triangle].edgeFlags[edge]; }
  void ClearEdgeFlags() override;
  void SetNumTextureVertices(u16 count) override { m_textureVertices.resize(count); }
  u32 GetNumTextureVertices() override { return static_cast<u32>(m_textureVertices.size()); }
  void AddTextureVertex(u32 code, CPoint3f position) override;
  CPoint3f GetTextureVertexPosition(u16 index) override { return m_textureVertices[index].position; }
  CPoint3f FindTextureVertexPosition(u32 code) override { return FindPosition(m_textureVertices, code); }
  u32 GetTextureVertexCode(u16 index) override { return m_textureVertices[index].code; }
  void SetTextureVertexPosition(u16 index, const CPoint3f& position) override {
    m_textureVertices[index].position = position;
  }
  void SetTextureVertex(u16 index, CPoint3f position, u32 code) override;
  void SetTextureTriangle(u16 index, const StripMapTriangle& triangle) override { m_textureTriangles[index] = triangle; }
  void AddTextureTriangle(const StripMapTriangle& triangle) override { m_textureTriangles.push_back(triangle); }
  // A reference into the vector: writes through it change the strip, and adding, removing or
  // resizing triangles can leave it dangling.
  StripMapTriangle& GetTextureTriangle(u16 index) override { return m_textureTriangles[index]; }
  void SetTriangleSubset(u16 index, u32 subset) override { m_triangles[index].subset = subset; }
  void SetStripId(u16 id) override { m_stripId = id; }
  u16 GetStripId() override { return m_stripId; }
  // Returns the counter, then advances it: on a cleared strip given one vertex with code 98304,
  // whose row is 98304 >> 15 = 3, it hands out 4, then 5.
  u16 NewRow() override { return m_nextRow++; }
  u16 NewTextureRow() override { return m_nextTextureRow++; }
  // Raised by callers alone: no edit in this class sets it.
  void SetChanged(bool changed) override { m_changed = changed; }
  bool IsChanged() override { return m_changed; }
  void SetTrianglePiece(u16 index, u32 piece) override { m_triangles[index].piece = piece; }
  u32 GetTrianglePiece(u16 index) override { return m_triangles[index].piece; }

protected:
  ~CStrip() override = default;

private:
  static CPoint3f FindPosition(const std::vector<StripVertex>& vertices, u32 code);

  std::vector<StripVertex> m_vertices;
  std::vector<StripVertex> m_textureVertices;
  std::vector<StripTriangle> m_triangles;
  std::vector<StripMapTriangle> m_textureTriangles;
  bool m_visible = true;
  bool m_cut = false;
  bool m_changed = false;
  u16 m_stripId = 0;
  // Clear sets both counters back to 0, but leaves the flags and the id above.
  u16 m_nextRow = 0;
  u16 m_nextTextureRow = 0;
};

}  // namespace Mirevo
