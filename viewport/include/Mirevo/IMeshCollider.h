#pragma once
// Where a ray hits a mesh. IMeshCollider holds a model per registered mesh (an IMeshBuffer or an
// IMeshHolder) with its world transform; IRayMeshCollider one model over arrays its caller owns.
// Face k of a model is triangle k of its mesh with the first and third corners swapped, so that the
// hit's (u, v) weigh the mesh corners 3k+2, 3k+1 and 3k as (1 - u - v), u and v.
#include "BaseObject.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Transform.h"

namespace Mirevo {

class ISceneGraphNode;

struct CollisionFace {
  Varnoth::ULong faceIndex = 0;  // triangle number within its mesh
  float distance = 0.0f;         // along the ray, in the ray direction's units
  float u = 0.0f;
  float v = 0.0f;
};

class IMeshCollider : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 35340;

  virtual void Clear() = 0;                                                                     // 4
  virtual Varnoth::Long AddMesh(Varnoth::ICommon* item, const Varnoth::Math::CTransformf& world) = 0;  // 5
  virtual Varnoth::Long AddMeshBuffer(Varnoth::ICommon* item, const Varnoth::Math::CTransformf& world) = 0;  // 6
  virtual Varnoth::Long AddNode(ISceneGraphNode* node) = 0;                                     // 7
  virtual void SetTransform(Varnoth::Long index, const Varnoth::Math::CTransformf& world) = 0;   // 8
  virtual void* Reserved9() = 0;                                                                // 9
  virtual void Build(bool closestHit, bool culling) = 0;                                        // 10
  virtual bool Collide(const Varnoth::Math::CPoint3f& origin, const Varnoth::Math::CPoint3f& direction) = 0;  // 11
  virtual bool Reserved12(void*) = 0;                                                           // 12
  virtual bool GetClosestFace(CollisionFace& face) = 0;                                         // 13
  virtual Varnoth::ICommon* GetHitItem() = 0;                                                   // 14

protected:
  ~IMeshCollider() = default;
};

class IRayMeshCollider : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 289461;

  // Three indices per triangle, three floats per vertex; the arrays must outlive the collider's use.
  virtual void SetMesh(unsigned numVertices, unsigned numTriangles, const unsigned* triangles,
                       const float* vertices) = 0;                                              // 4
  virtual void Reserved5(void*) = 0;                                                            // 5
  // Kept, not copied; null: the mesh is in world space.
  virtual void SetWorldMatrix(const Varnoth::Math::CMatrix4f* world) = 0;                       // 6
  virtual bool Collide(const Varnoth::Math::CPoint3f& origin, const Varnoth::Math::CPoint3f& direction,
                       const Varnoth::Math::CTransformf* world) = 0;                            // 7

protected:
  ~IRayMeshCollider() = default;
};

}  // namespace Mirevo
