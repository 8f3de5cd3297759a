#pragma once
// The fabric (class 657319): the garment's surface, one render mesh assembled from an ordered list
// of elements (strips), split into pieces along flagged edges, a material subset per piece. It is
// also the render-system client and the pickable content of a scene node that shows it.
#include <cstdint>
#include <string>

#include "BaseObject.h"
#include "Math/AABBox.h"

namespace Varnoth::Render {
class IMaterialResource;
}
namespace Varnoth::Voxadel {
class IMeshBuffer;
class CSimpleMesh;
}  // namespace Varnoth::Voxadel

namespace Mirevo {

class IStrip;

class IFabric : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 405243;
  using ULong = Varnoth::ULong;
  using u16 = std::uint16_t;

  // Rebuilt first when dirty; no reference added.
  virtual Varnoth::Voxadel::IMeshBuffer* GetMesh() = 0;                                      // 4
  // After a caller changed the render mesh itself: commits it and, unless quiet, tells "UpdateMesh".
  virtual void CommitMesh() = 0;                                                               // 5
  // Full rebuild from the visible elements.
  virtual void UpdateMesh() = 0;                                                               // 6
  // Positions, faces, edge flags and face origins only.
  virtual void UpdateMeshGeometry() = 0;                                                       // 7
  virtual void UpdateHull() = 0;                                                               // 8
  virtual Varnoth::Math::CAABBox GetBoundingBox() = 0;                                         // 9
  virtual void SetNumElements(u16 count) = 0;                                                  // 10
  virtual u16 GetNumElements() = 0;                                                            // 11
  // Not owned: the caller keeps the element alive.
  virtual void SetElement(u16 index, IStrip* element) = 0;                                     // 12
  virtual IStrip* GetElement(u16 index) = 0;                                                   // 13
  // Element index in the low half, triangle index in the high half; a face without an origin
  // raises the engine's error.
  virtual ULong* GetFaceOrigin(ULong face) = 0;                                                // 14
  virtual void ClearCutFlags() = 0;                                                            // 15
  // On the render mesh as it stands (it does not rebuild a dirty fabric): pieces numbered by their
  // lowest face, written into the element triangles; a mesh without faces has none.
  virtual void FindPieces() = 0;                                                               // 16
  virtual ULong GetNumPieces() = 0;                                                            // 17
  virtual ULong GetFacePiece(ULong face) = 0;                                                  // 18
  virtual void BuildPieceMeshes() = 0;                                                         // 19
  // Built first when missing; no reference added.
  virtual Varnoth::Voxadel::CSimpleMesh* GetPieceMesh(ULong piece) = 0;                        // 20
  virtual ULong GetNumMaterials() = 0;                                                         // 21
  virtual void ResetPieceMaterials() = 0;                                                      // 22
  virtual void SetPieceMaterial(ULong piece, Varnoth::Render::IMaterialResource* material, const char* name) = 0;  // 23
  // The record's name copied out, its material answered (null without a record).
  virtual Varnoth::Render::IMaterialResource* GetPieceMaterialName(ULong piece, std::string& name) = 0;          // 24
  // Every element triangle in subset 0; record 0 takes the material (null: the default, "Default").
  virtual void SetSingleMaterial(Varnoth::Render::IMaterialResource* material, const char* name) = 0;           // 25
  virtual void SetTransparent(bool on, bool half) = 0;                                         // 26
  // An index past the values raises the engine's error.
  virtual float GetVertexValue(ULong vertex) = 0;                                              // 27
  virtual void SetVertexValue(ULong vertex, float value) = 0;                                  // 28
  // Longest-edge bisection until no edge is longer than the length, or the splits run out.
  virtual void RefineMesh(float maximumEdgeLength, ULong maximumSplits) = 0;                   // 29
  virtual void SetQuiet(bool quiet) = 0;                                                       // 30
  virtual void SetUserValue(ULong value) = 0;                                                  // 31
  virtual ULong GetUserValue() = 0;                                                            // 32

protected:
  ~IFabric() = default;
};

}  // namespace Mirevo
