#pragma once
// The twelve edges of an axis-aligned box as a line list in one colour, drawn through a simple mesh
// of the scene-object library with vertex colours. The mesh sensitivity shows a mesh's bounds with it.
#include "BaseObject.h"
#include "Math/Transform.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/SimpleMesh.h"

namespace Mirevo {

class CBoxDisplayObject : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::Render::IRenderSystemClient> {
public:
  using ULong = Varnoth::ULong;

  CBoxDisplayObject();
  const char* GetName() override { return "BBox3D"; }

  // Corners 0 to 3 go round the face at min z from min, through max y, to max x; 4 to 7 are the same
  // at max z. The mesh gets "Dat/shaders/VertexColor.fx" the first time it is set.
  void SetBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);

  // IRenderSystemClient: the box draws nothing itself; its mesh is its one sub-object.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Varnoth::Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Varnoth::Math::CTransformf* GetLocalMatrix() override { return &m_localMatrix; }
  ULong GetNumSubObjects(Varnoth::ICommon*) override { return 1; }
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, Varnoth::Math::CTransformf&) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

protected:
  ~CBoxDisplayObject() override = default;

private:
  Varnoth::Voxadel::CSimpleMesh m_mesh;
  Varnoth::Math::CTransformf m_localMatrix = Varnoth::Math::CTransformf::Identity();
};

}  // namespace Mirevo
