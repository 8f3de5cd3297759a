/*
 * Builds one box from the desk's torus and both cubes and wraps it in an object that serves as
 * node content and physics controller at once. The box passes from DeskSceneBox through the
 * content into its hull, where a bounding query can read it by asking for the box hull kind.
 * Materials, buffers and sub-objects are answered with null or zero, so the node adds no geometry
 * to the picture.
 */
#include "SceneBounds.h"

#include "DeskLayout.h"
#include "Kernel.h"
#include "Math/TransformOps.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IPhysicController.h"

namespace Mirevo::PanelTesting {

using namespace Varnoth;
using Math::CAABBox;
using Math::CPoint3f;

namespace {

constexpr ULong kSceneGraphNode = 692383;  // the library's scene-graph node

class CBoxHull : public CObject<CBaseObject, Voxadel::IBoxHull, Voxadel::IHull> {
public:
  explicit CBoxHull(const CAABBox& box) : m_box(box) {}
  const char* GetName() override { return "SceneBoxHull"; }
  void SetBox(const CPoint3f& min, const CPoint3f& max) override { m_box = CAABBox(min, max); }
  void GetBox(CPoint3f& min, CPoint3f& max) override { min = m_box.min, max = m_box.max; }
  Long GetHullKind() override { return Voxadel::IBoxHull::iid; }

private:
  CAABBox m_box;
};

class CBoundsContent : public CObject<CBaseObject, Render::IRenderSystemClient, Voxadel::IPhysicController> {
public:
  // The Release gives up the reference that came with new, which leaves m_hull as the hull's one
  // owner.
  explicit CBoundsContent(const CAABBox& box) : m_hull(new CBoxHull(box)) { m_hull->Release(); }
  const char* GetName() override { return "SceneBounds"; }
  AutoPtr<Voxadel::IHull> GetHullObject(Long kind) override {
    // A box is the one shape held here, so a request for another hull kind gets null.
    if (kind != Voxadel::IBoxHull::iid) return nullptr;
    return static_cast<Voxadel::IHull*>(m_hull.Get());
  }
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, Render::IRenderSystemClient*&, Math::CTransformf&) override {}
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}

private:
  AutoPtr<CBoxHull> m_hull;
};

void MergeMesh(CAABBox& box, const TestMeshes::CTestMesh& mesh) {
  for (const CPoint3f& p : mesh.positions) box.Merge(p);
}

}  // namespace

CAABBox DeskSceneBox() {
  using namespace DeskTesting;
  CAABBox box;
  // Emptied before the first merge, so that the result spans the meshes' points alone and no
  // starting value stretches it.
  box.SetEmpty();
  MergeMesh(box, Moved(TorusMesh(), LocalTransform(Part::Torus)));
  for (Part cube : {Part::LeftCube, Part::RightCube}) MergeMesh(box, Moved(CubeMesh(0), LocalTransform(cube)));
  return box;
}

void AddSceneBounds(ISceneGraphNode* root) {
  AutoPtr<ICommon> made = Core::CKernel::GetInstance().CreateObject(kSceneGraphNode);
  AutoPtr<ISceneGraphNode> node(made);
  // Without a node or a root nothing is added, and the scene box is not computed.
  if (node == nullptr || root == nullptr) return;
  AutoPtr<CBoundsContent> content(new CBoundsContent(DeskSceneBox()));
  // As with the hull, the creation reference goes; the local pointer keeps the content alive until
  // the node has been given it.
  content->Release();
  node->SetContent(content);
  root->AddChild(node);
}

}  // namespace Mirevo::PanelTesting
