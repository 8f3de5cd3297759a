#pragma once
// The render mesh (class 704804): vertices and faces of four indices {v0, v1, v2, subset}, texture
// coordinates of channel 0 with a texture face per face, face colours, edge flags, a box, and a
// material and a name per subset, built into a CSimpleMesh that draws it, with its vertex normals
// (GetVertexNormal reversed, so that they point out of the faces' fronts, the side lit effects
// light). A scene node can hold it as its content (it answers the render client, 52). Faces are
// wound counter-clockwise as seen from their front.
#include <cstdint>

#include "BaseObject.h"
#include "Math/AABBox.h"
#include "Math/Point.h"
#include "Render/IMaterialResource.h"

namespace Varnoth::Voxadel {

class CSimpleMesh;

struct MeshFace {
  std::uint32_t v[3] = {0, 0, 0};
  std::uint32_t subset = 0;
};

// The texture coordinates of a face's three corners, as indices into a channel's coordinates.
struct MeshTexFace {
  std::uint32_t v[3] = {0, 0, 0};
};

// What holds a built CSimpleMesh; the mesh buffer's built object answers it.
class IMeshHolder : public ICommon {
public:
  static constexpr Long iid = 555420;

  virtual CSimpleMesh* GetMesh() = 0;

protected:
  ~IMeshHolder() = default;
};

class IMeshBuffer : public ICommon {
public:
  static constexpr Long iid = 120759;

  // Vertices. SetNumVertices(0, 0) empties; later adds start at 0.
  virtual void SetNumVertices(ULong count, ULong reserved = 0) = 0;
  virtual ULong GetNumVertices() = 0;
  virtual Math::CPoint3f GetVertex(ULong vertex) = 0;
  virtual void SetVertex(ULong vertex, const Math::CPoint3f& position) = 0;
  virtual ULong AddVertex(const Math::CPoint3f& position) = 0;

  // Faces.
  virtual void SetNumFaces(ULong count, ULong reserved = 0) = 0;
  virtual ULong GetNumFaces() = 0;
  virtual MeshFace GetFace(ULong face) = 0;
  virtual void SetFace(ULong face, const MeshFace& value) = 0;
  virtual ULong AddFace(const MeshFace& value) = 0;

  // Texture coordinates: one channel (0) or none. Coordinates are three floats (u, v, w); each face
  // names one per corner. A built vertex is split where its faces give it different coordinates.
  virtual void SetNumTexChannels(ULong count) = 0;
  virtual void SetNumTexCoords(ULong channel, ULong count) = 0;
  virtual ULong GetNumTexCoords(ULong channel) = 0;
  virtual Math::CPoint3f GetTexCoord(ULong channel, ULong index) = 0;
  virtual void SetTexCoord(ULong channel, ULong index, const Math::CPoint3f& coordinate) = 0;
  virtual ULong AddTexCoord(ULong channel, const Math::CPoint3f& coordinate) = 0;
  virtual void SetTexFace(ULong channel, ULong face, const MeshTexFace& corners) = 0;
  virtual MeshTexFace GetTexFace(ULong channel, ULong face) = 0;

  // Colours: one channel (or none) of colours (r, g, b, a floats) and, per face, the colour of each
  // corner.
  virtual void SetNumColorChannels(ULong count) = 0;
  virtual ULong AddColor(const float* rgba) = 0;
  virtual void SetColorFace(ULong face, const std::uint32_t* colours) = 0;

  // Edge flags: one byte per face edge (edge k runs from corner k to the next), kept once the mode
  // is on; all 0 until written.
  virtual void SetEdgeFlagMode(bool on) = 0;
  virtual void SetFaceEdgeFlag(ULong face, ULong edge, std::uint8_t flag) = 0;
  virtual bool GetFaceEdgeFlag(ULong face, ULong edge) = 0;

  virtual void ComputeBoundingBox() = 0;
  virtual Math::CAABBox GetBoundingBox() = 0;

  // Builds the drawn mesh from the arrays; true hands it to the render system now, false leaves
  // that to its next draw. False, and the last built mesh kept, when the mesh cannot be built: a
  // face naming a vertex, colour or texture coordinate that does not exist, or more vertices
  // (counting the copies that colours and texture coordinates split off) than 16-bit indices name.
  virtual bool Update(bool toRenderSystem) = 0;
  // An object answering IMeshHolder with the mesh the last Update built (not counted); the same
  // object and mesh for the buffer's whole life, refilled by each build.
  virtual ICommon* GetBuiltObject() = 0;

  // The name the built subset carries.
  virtual void SetMaterialName(ULong subset, const char* name) = 0;
  virtual void SetMaterial(ULong subset, Render::IMaterialResource* material) = 0;
  // Told once the arrays have been filled anew from scratch.
  virtual void Finalize(ULong flags) = 0;

  // The normalised sum of the normals (v1 - v0) x (v2 - v0) of the faces that use the vertex; in
  // the left-handed space they point out of the faces' backs.
  virtual Math::CPoint3f GetVertexNormal(ULong vertex) = 0;

protected:
  ~IMeshBuffer() = default;
};

}  // namespace Varnoth::Voxadel
