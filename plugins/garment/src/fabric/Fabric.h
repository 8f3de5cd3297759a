#pragma once
// The fabric (class 657319): the garment's surface. One render mesh assembled from an ordered list
// of elements (strips), welded where elements share vertex codes, split into pieces along flagged
// edges, one material subset per piece. It is a render-system client whose one sub-object is the
// render mesh, and the pickable content of the scene node that shows it.
//
// The render mesh is derived data behind a dirty flag: "UpdateMesh" received makes it dirty, and
// GetMesh and the scene's GetSubObject rebuild it first. After each rebuild or commit the fabric
// tells its connected objects "UpdateMesh", unless it is quiet.
//
// Where the work is done: FabricMeshBuild.cpp (the rebuilds), FabricPieces.cpp (the pieces),
// FabricMaterials.cpp (materials per piece), FabricPieceMeshes.cpp (a mesh per piece),
// FabricColours.cpp (pieces shown in colours), FabricRefine.cpp (edge refinement).
#include <cstdint>
#include <string>
#include <vector>

#include "Math/AABBox.h"
#include "Mirevo/BaseSensitive.h"
#include "Mirevo/IFabric.h"
#include "Mirevo/StripGeometry.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IBoxHull.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/IPhysicController.h"
#include "Voxadel/SimpleMesh.h"
#include "fabric/CodeIndexMap.h"
#include "fabric/PieceList.h"

namespace Mirevo {

class CFabric : public Varnoth::CObject<CBaseSensitive, Varnoth::Render::IRenderSystemClient, IFabric,
                                        Varnoth::Voxadel::IPhysicController> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using u16 = std::uint16_t;
  using CTransformf = Varnoth::Math::CTransformf;
  using IMaterialResource = Varnoth::Render::IMaterialResource;
  using IMeshBuffer = Varnoth::Voxadel::IMeshBuffer;
  using CSimpleMesh = Varnoth::Voxadel::CSimpleMesh;

  static constexpr ULong implID = 657319;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CFabric";
  // The effect every piece draws with until it is given another material.
  static constexpr const char* kDefaultMaterialFile = "Dat/Shaders/Blinn_3L_NoCull.fx";
  static constexpr const char* kDefaultMaterialName = "Default";
  // The name under which the painter finds a piece mesh's material.
  static constexpr const char* kPieceMeshMaterialName = "soMaterial";

  // Dirty, without elements; its render mesh, default material (one record, "Default") and box
  // hull made.
  CFabric();
  const char* GetName() override { return "CFabric"; }
  ULong GetImplID() override { return implID; }

  // IFabric
  IMeshBuffer* GetMesh() override;
  void CommitMesh() override;
  void UpdateMesh() override;
  void UpdateMeshGeometry() override;
  void UpdateHull() override;
  Varnoth::Math::CAABBox GetBoundingBox() override;
  void SetNumElements(u16 count) override;
  u16 GetNumElements() override { return m_numElements; }
  void SetElement(u16 index, IStrip* element) override { m_elements[index] = element; }
  IStrip* GetElement(u16 index) override { return m_elements[index]; }
  ULong* GetFaceOrigin(ULong face) override;
  void ClearCutFlags() override;
  void FindPieces() override;
  ULong GetNumPieces() override { return m_numPieces; }
  ULong GetFacePiece(ULong face) override;
  void BuildPieceMeshes() override;
  CSimpleMesh* GetPieceMesh(ULong piece) override;
  ULong GetNumMaterials() override { return static_cast<ULong>(m_materials.size()); }
  void ResetPieceMaterials() override;
  void SetPieceMaterial(ULong piece, IMaterialResource* material, const char* name) override;
  IMaterialResource* GetPieceMaterialName(ULong piece, std::string& name) override;
  void SetSingleMaterial(IMaterialResource* material, const char* name) override;
  void SetTransparent(bool on, bool half) override;
  float GetVertexValue(ULong vertex) override;
  void SetVertexValue(ULong vertex, float value) override;
  void RefineMesh(float maximumEdgeLength, ULong maximumSplits) override;
  void SetQuiet(bool quiet) override { m_quiet = quiet; }
  void SetUserValue(ULong value) override { m_userValue = value; }
  ULong GetUserValue() override { return m_userValue; }

  // IRenderSystemClient: the fabric draws nothing itself; its one sub-object is the render mesh,
  // rebuilt first when dirty.
  IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(Varnoth::ICommon*) override { return 1; }
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // IPhysicController: the box hull round the render mesh, brought up to date when asked for.
  Varnoth::AutoPtr<Varnoth::Voxadel::IHull> GetHullObject(Long kind) override;

  // INotifyGenerator: exactly "UpdateMesh" makes the fabric dirty; every other name is ignored.
  void GetNotification(const char* name, CNotificationParameters* params) override;

  bool IsDirty() const { return m_dirty; }
  bool IsTransparent() const { return m_transparent; }
  float Alpha() const { return m_alpha; }
  const CPieceList& Pieces() const { return m_pieces; }
  ULong NumVertexValues() const { return static_cast<ULong>(m_vertexValues.size()); }

protected:
  // Members go in the reverse of their declaration order, the order the fabric lets go of them.
  ~CFabric() override = default;

private:
  struct MaterialRecord {
    Varnoth::AutoPtr<IMaterialResource> material;
    std::string name;
  };

  // FabricMeshBuild.cpp
  // The visible elements' triangles, and the vertices they list (room for the vertex map).
  struct ElementCounts {
    ULong triangles = 0;
    ULong vertices = 0;
  };
  ElementCounts CountVisible();
  // Element k's vertices added to the render mesh where their code is new.
  void WeldVertices(IStrip& element);
  void WeldTextureVertices(IStrip& element);
  // The render index of a code; vertex 0 for a code no element listed (element data never has one).
  static ULong Mapped(const CCodeIndexMap& map, std::uint32_t code);
  // Face `face` from triangle `triangle` of the element: vertices, subset and edge flags.
  void WriteFace(ULong face, const StripTriangle& triangle);
  // Hands the render mesh to the render system; a mesh it cannot build is logged, once until a
  // build succeeds again, and the last built mesh stays.
  void BuildRenderMesh(bool toRenderSystem);
  void AnnounceRebuild();

  // The element triangle the face came from; null when the face has no origin or the origin names
  // an element or triangle that is no longer there.
  IStrip* OriginElement(ULong face, u16& triangle);

  // FabricColours.cpp
  void ColourPieces();

  // FabricPieceMeshes.cpp
  void ResetPieceMeshes();

  bool m_quiet = false;
  bool m_dirty = true;
  Varnoth::AutoPtr<IMeshBuffer> m_mesh;
  std::vector<IStrip*> m_elements;  // not owned
  u16 m_numElements = 0;
  float m_alpha = 0.95f;
  bool m_transparent = false;
  ULong m_userValue = 0;
  CCodeIndexMap m_vertexMap;   // vertex code -> render vertex, of the last rebuild
  CCodeIndexMap m_textureMap;  // texture code -> texture coordinate, of the last full rebuild
  ULong m_numPieces = 1;
  CPieceList m_pieces;
  std::vector<ULong> m_faceOrigins;  // element index | triangle index << 16, one per face
  std::vector<Varnoth::AutoPtr<CSimpleMesh>> m_pieceMeshes;
  Varnoth::AutoPtr<IMaterialResource> m_defaultMaterial;
  std::vector<MaterialRecord> m_materials;
  Varnoth::AutoPtr<Varnoth::Voxadel::IBoxHull> m_hull;
  std::vector<float> m_vertexValues;  // one per render vertex
  bool m_buildRefusalLogged = false;
};

}  // namespace Mirevo
