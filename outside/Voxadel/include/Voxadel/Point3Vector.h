#pragma once
// Point sprites: points with a colour each, drawn as a point list with the sprite states of their
// material's effect ("Dat/Shaders/PointSprites.fx", its "diffuseTexture" the sprite's picture).
// Points and colours are rewritten before every draw, so moved or recoloured points show without
// another call; CreateRenderBuffers makes buffers sized to the points, and a draw makes new ones
// too when the points outgrew them. Owners make it directly and may hold it by value; it answers
// the render client (52).
#include "BaseObject.h"
#include "Math/Point.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/SimpleMesh.h"

namespace Varnoth::Voxadel {

class CPoint3Vector : public CObject<CBaseObject, Render::IRenderSystemClient> {
public:
  CPoint3Vector();
  CPoint3Vector(const CPoint3Vector& other);
  CPoint3Vector& operator=(const CPoint3Vector& other);
  ~CPoint3Vector() override;
  const char* GetName() override { return "CPoint3Vector"; }

  // New points lie at the origin, opaque white (0xFFFFFFFF).
  void SetNumPoints(ULong count);
  ULong GetNumPoints() const { return m_points->GetNumVertices(); }
  void SetPoint(ULong point, const Math::CPoint3f& position);
  const Math::CPoint3f& GetPoint(ULong point) const;
  // Packed 0xAARRGGBB.
  void SetColor(ULong point, ULong color);
  ULong GetColor(ULong point) const;

  void SetMaterial(Render::IMaterialResource* material);
  // The material the points are drawn with, or null.
  Render::IMaterialResource* GetPointMaterial() const;

  void CreateRenderBuffers();

  // IRenderSystemClient: the points are drawn by the one sub-object, none while there are no points.
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon* camera) override;
  void GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf& transform) override;
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}

private:
  AutoPtr<CSimpleMesh> m_points;  // a point list: vertex i is point i, index i names it
};

}  // namespace Varnoth::Voxadel
