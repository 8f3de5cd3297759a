/*
 * Builds the torus and two cubes, each in a kernel-made node under the given root, and returns
 * them in one CDeskScene. Its pointers keep hold of the objects besides handing them to the nodes,
 * and LabelOf later uses the cube pointers to name a picked object.
 */
#include "DeskScene.h"

#include "DeskLayout.h"
#include "FaceColouredBuffer.h"
#include "Kernel.h"
#include "SceneObjects.h"

namespace Mirevo::DeskTesting {

using namespace Varnoth;

namespace {

constexpr ULong kSceneGraphNode = 692383;

// The returned pointer is a hold on the node beside its place under the parent.
AutoPtr<ISceneGraphNode> AddNode(ISceneGraphNode* parent, Part part, Render::IRenderSystemClient* content) {
  AutoPtr<ICommon> made = Core::CKernel::GetInstance().CreateObject(kSceneGraphNode);
  AutoPtr<ISceneGraphNode> node(made);
  node->SetTransform(LocalTransform(part));
  node->SetContent(content);
  parent->AddChild(node);
  return node;
}

AutoPtr<CDeskPickable> MakeCube(Part part, std::uint32_t colour, Render::IMaterialResource* material) {
  AutoPtr<CDeskPickable> cube(new CDeskPickable(PartName(part), SceneTesting::MakeSimpleMesh(CubeMesh(colour), material),
                                                CubeBox()));
  cube->Release();  // the construction's own reference
  return cube;
}

}  // namespace

std::string CDeskScene::LabelOf(ISensitive* object) const {
  for (const CDeskPickable* cube : {left.Get(), right.Get()}) {
    // The cube is cast to ISensitive first, so that both sides are addresses of the same base
    // within the object.
    if (object == static_cast<const ISensitive*>(cube)) return cube->Label();
  }
  return "unknown";
}

// The nodes join the root in the order torus, left, right; the torus has no label for LabelOf to
// give.
CDeskScene BuildDeskScene(ISceneGraphNode* root, Render::IMaterialResource* material) {
  CDeskScene scene;
  scene.torus = PickingTesting::MakeFaceColouredBuffer(TorusMesh(), material);
  AutoPtr<Render::IRenderSystemClient> torusClient(scene.torus);
  scene.torusNode = AddNode(root, Part::Torus, torusClient);
  scene.left = MakeCube(Part::LeftCube, kLeftCubeColour, material);
  scene.leftNode = AddNode(root, Part::LeftCube, scene.left);
  scene.right = MakeCube(Part::RightCube, kRightCubeColour, material);
  scene.rightNode = AddNode(root, Part::RightCube, scene.right);
  return scene;
}

}  // namespace Mirevo::DeskTesting
