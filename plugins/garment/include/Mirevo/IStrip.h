#pragma once
// One strip of the mold's surface between neighbouring sections: triangles over vertices named by
// vertex codes (StripGeometry.h), and a parallel list of texture triangles over texture vertices.
// Pure data: it draws nothing and knows nothing of the mold. Indices are 16-bit and not checked:
// callers keep them below the size of the list addressed.
#include <cstdint>

#include "BaseObject.h"
#include "Mirevo/StripGeometry.h"

namespace Mirevo {

class IStrip : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 763581;
  using u16 = std::uint16_t;
  using u32 = std::uint32_t;

  // Empties the four lists and both row counters; flags and strip id stay.
  virtual void Clear() = 0;                                                  // 4
  virtual void SetNumVertices(u16 count) = 0;                                // 5
  virtual u32 GetNumVertices() = 0;                                          // 6
  virtual void AddVertex(u32 code, CPoint3f position) = 0;                   // 7
  virtual void SetVertexPosition(u16 index, CPoint3f position) = 0;          // 8
  virtual void SetVertex(u16 index, CPoint3f position, u32 code) = 0;        // 9
  virtual CPoint3f GetVertexPosition(u16 index) = 0;                         // 10
  // The first vertex with the code; (0, 0, 0) when none has it.
  virtual CPoint3f FindVertexPosition(u32 code) = 0;                         // 11
  virtual u32 GetVertexCode(u16 index) = 0;                                  // 12
  virtual void RemoveUnusedVertices() = 0;                                   // 13
  // Resizes both triangle lists together.
  virtual void SetNumTriangles(u16 count) = 0;                               // 14
  virtual u32 GetNumTriangles() = 0;                                         // 15
  // Appends to the triangle list only.
  virtual void AddTriangle(StripTriangle triangle) = 0;                      // 16
  virtual StripTriangle GetTriangle(u16 index) = 0;                          // 17
  virtual void SetTriangle(u16 index, StripTriangle triangle) = 0;           // 18
  // (B - A) x (C - A), not normalised.
  virtual CPoint3f GetTriangleNormal(u16 index) = 0;                         // 19
  // Removes the texture triangle of the same index too.
  virtual void RemoveTriangle(u16 index) = 0;                                // 20
  virtual void SetCut(bool cut) = 0;                                         // 21
  virtual bool IsCut() = 0;                                                  // 22
  virtual bool IsVisible() = 0;                                              // 23
  virtual void SetVisible(bool visible) = 0;                                 // 24
  virtual void SetEdgeFlag(u16 triangle, u16 edge, std::uint8_t value) = 0;  // 25
  virtual std::uint8_t GetEdgeFlag(u16 triangle, u16 edge) = 0;              // 26
  virtual void ClearEdgeFlags() = 0;                                         // 27
  virtual void SetNumTextureVertices(u16 count) = 0;                         // 28
  virtual u32 GetNumTextureVertices() = 0;                                   // 29
  virtual void AddTextureVertex(u32 code, CPoint3f position) = 0;            // 30
  virtual CPoint3f GetTextureVertexPosition(u16 index) = 0;                  // 31
  virtual CPoint3f FindTextureVertexPosition(u32 code) = 0;                  // 32
  virtual u32 GetTextureVertexCode(u16 index) = 0;                           // 33
  virtual void SetTextureVertexPosition(u16 index, const CPoint3f& position) = 0;  // 34
  // Counts one texture row per call, whatever the code.
  virtual void SetTextureVertex(u16 index, CPoint3f position, u32 code) = 0;  // 35
  virtual void SetTextureTriangle(u16 index, const StripMapTriangle& triangle) = 0;  // 36
  virtual void AddTextureTriangle(const StripMapTriangle& triangle) = 0;     // 37
  // Valid until the texture triangle list changes.
  virtual StripMapTriangle& GetTextureTriangle(u16 index) = 0;               // 38
  virtual void SetTriangleSubset(u16 index, u32 subset) = 0;                 // 39
  virtual void SetStripId(u16 id) = 0;                                       // 40
  virtual u16 GetStripId() = 0;                                              // 41
  // Rows for vertices that did not come from the mold.
  virtual u16 NewRow() = 0;                                                  // 42
  virtual u16 NewTextureRow() = 0;                                           // 43
  virtual void SetChanged(bool changed) = 0;                                 // 44
  virtual bool IsChanged() = 0;                                              // 45
  virtual void SetTrianglePiece(u16 index, u32 piece) = 0;                   // 46
  virtual u32 GetTrianglePiece(u16 index) = 0;                               // 47

protected:
  ~IStrip() = default;
};

}  // namespace Mirevo
