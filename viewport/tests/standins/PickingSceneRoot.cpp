// The root process of the picking scene's run trees, never part of build/run: it builds the scene
// graph of the picking layout (nodes, mesh buffer and collider made by the kernel from their class
// ids), draws the root every frame through the camera, and before the first frame answers the
// pixels the test named in the run tree: for each, the collider's face under the pixel's ray (the
// root registered through AddNode, which finds the ring's mesh) and what the root's ray query
// appended.
#include <fstream>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "FaceColouredBuffer.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "Mirevo/BoxDisplayObject.h"
#include "Mirevo/IMeshCollider.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "PickReport.h"
#include "PickableDrawing.h"
#include "PickableMesh.h"
#include "PickingLayout.h"
#include "Render/IRenderSystem.h"
#include "SceneObjects.h"
#include "SceneStandIn.h"
#include "SceneViews.h"
#include "StandInLog.h"
#include "Voxadel/IMeshBuffer.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::PickingTesting;
using namespace Mirevo::SceneTesting::StandIns;
using Mirevo::ISceneGraphNode;

constexpr ULong kSceneGraphNode = 692383;
constexpr ULong kHLCollider = 821534;
constexpr char kVertexColourEffect[] = "Dat/Shaders/VertexColor.fx";

AutoPtr<Mirevo::CSuperSimpleMesh> MakeStar(Render::IMaterialResource* material) {
  AutoPtr<Mirevo::CSuperSimpleMesh> star = Made<Mirevo::CSuperSimpleMesh>();
  star->Init(false, true);
  star->SetPrimitiveType(Render::eLineList);
  star->SetNumColorChannels(1);
  const auto lines = StarLines();
  star->SetNumVertices(static_cast<ULong>(2 * lines.size()));
  star->SetNumIndices(static_cast<ULong>(2 * lines.size()));
  for (ULong i = 0; i < lines.size(); ++i) {
    star->SetVertex(2 * i, lines[i].first);
    star->SetVertex(2 * i + 1, lines[i].second);
    for (ULong end : {2 * i, 2 * i + 1}) {
      star->SetColor(0, end, kStarColour);
      star->SetIndex(end, static_cast<Word>(end));
    }
  }
  star->SetMaterial(material);
  // Comes last, once the vertices, colours, indices and material are all in place.
  star->FillRenderBuffers();
  return star;
}

// The box is in the mesh's own coordinates, with no node transform applied. A mesh without
// positions gives back the box as it was constructed.
Math::CAABBox BoxOf(const Mirevo::TestMeshes::CTestMesh& mesh) {
  Math::CAABBox box;
  for (const Math::CPoint3f& p : mesh.positions) box.Merge(p);
  return box;
}

// Drawing and picking share m_camera, m_frame and m_root, so a pixel's ray goes through the same
// view that Exec puts on screen.
class CPickingSceneRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CPickingSceneRoot";

  const char* GetName() override { return "PickingSceneRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    // Also adds the processes that clear the frame and show it, so Exec only has to draw.
    m_render = StartSceneFrame();
    m_frame = {0, 0, static_cast<int>(Config().GetPropertyInt32("RenderSystem.iWidth")),
               static_cast<int>(Config().GetPropertyInt32("RenderSystem.iHeight"))};
    // Both sides become floats before the division: 800 by 600 gives about 1.33, where integers
    // would give 1.
    AimCamera(m_camera, static_cast<float>(m_frame.width) / static_cast<float>(m_frame.height));
    MakeScene();
    StandIn::Log("picking scene of %d by %d", m_frame.width, m_frame.height);
    // Needs the camera aimed and the scene made, since each pick goes through m_collider and
    // m_root.
    AnswerPixels();
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    // The nodes carry their own transforms, so the graph is drawn from an identity world.
    m_render->SetWorldTransform(Math::CTransformf::Identity());
    m_render->SetViewTransform(m_camera.GetViewMatrix());
    m_render->SetProjection(m_camera.GetProjectionMatrix());
    m_render->RenderClient(AutoPtr<Render::IRenderSystemClient>(m_root), nullptr, 0);
    if (++m_frames == 1) StandIn::Log("frames run");
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    // The collider goes before the graph it was given, and the drawings go after the nodes that
    // show them.
    m_collider = nullptr;
    m_root = nullptr;
    m_nodes.clear();
    m_ring = nullptr;
    m_cube = nullptr;
    StandIn::Log("picking scene shut down");
  }

private:
  // The transform is relative to the parent, so moving the ring's node carries the box along. Each
  // node is also recorded with its part, which is how NodeNameOf can name it later; the returned
  // node lets the caller hang children below it.
  AutoPtr<ISceneGraphNode> Node(Part part, ISceneGraphNode* parent, Render::IRenderSystemClient* content) {
    AutoPtr<ISceneGraphNode> node = Created<ISceneGraphNode>(kSceneGraphNode);
    node->SetTransform(LocalTransform(part));
    node->SetContent(content);
    parent->AddChild(node);
    m_nodes.push_back({part, node});
    return node;
  }

  void MakeScene() {
    AutoPtr<Render::IMaterialResource> vertexColour = LoadMaterial(kVertexColourEffect);
    // Made without Node(), so it has no part and no entry in m_nodes; NodeNameOf tests for it
    // separately.
    m_root = Created<ISceneGraphNode>(kSceneGraphNode);

    AutoPtr<Voxadel::IMeshBuffer> ringBuffer = MakeFaceColouredBuffer(RingMesh(), vertexColour);
    m_ring = Made<CPickableMesh>("ring", ringBuffer);
    AutoPtr<ISceneGraphNode> ringNode = Node(Part::Ring, m_root, m_ring);

    auto box = Made<Mirevo::CBoxDisplayObject>();
    const Math::CAABBox ringBox = RingBox();
    box->SetBox(ringBox.min.x, ringBox.min.y, ringBox.min.z, ringBox.max.x, ringBox.max.y, ringBox.max.z);
    Node(Part::Box, ringNode, box);

    AutoPtr<ISceneGraphNode> starNode = Node(Part::Star, m_root, MakeStar(vertexColour));
    const Mirevo::TestMeshes::CTestMesh cube = CubeMesh();
    // The box comes from the same positions as the drawn mesh, so the two agree.
    m_cube = Made<CPickableDrawing>("cube", Mirevo::SceneTesting::MakeSimpleMesh(cube, vertexColour), BoxOf(cube));
    Node(Part::Cube, starNode, m_cube);

    m_collider = Created<Mirevo::IMeshCollider>(kHLCollider);
    // The graph is complete by now and Build follows the registration, so the collider never has
    // to notice a node added later.
    m_collider->AddNode(m_root);
    m_collider->Build(true, true);
  }

  void AnswerPixels() {
    std::ifstream file(kPixelsFile);
    for (const CPixel& pixel : ReadPixels(file)) StandIn::Log("%s", Pick(pixel).Line().c_str());
  }

  // Asks two separate questions with one ray. The face stays empty unless Collide reports a hit
  // and GetClosestFace then fills it in; the hits keep the order of the list, each written as
  // object, "@" and node.
  CPickReport Pick(const CPixel& pixel) {
    CPickReport report{pixel, std::nullopt, {}};
    const Math::CPoint2f screen = Mirevo::SceneTesting::ScreenOfPixel(m_frame, static_cast<float>(pixel.x),
                                                                      static_cast<float>(pixel.y));
    Math::CPoint3f origin, direction;
    m_camera.CalcPixelRay(screen, origin, direction);
    Mirevo::CollisionFace face;
    if (m_collider->Collide(origin, direction) && m_collider->GetClosestFace(face)) report.face = face.faceIndex;
    Mirevo::HitList hits;
    AutoPtr<Mirevo::IIntersectable>(m_root)->IntersectRay(hits, origin, direction, screen, nullptr);
    for (const Mirevo::CHitTestInfo& hit : hits) report.hits.push_back(ObjectName(hit.object) + "@" + NodeNameOf(hit.node));
    return report;
  }

  // Both sides are compared as ISensitive pointers, because a base's address can differ from that
  // of the whole object. Only the ring and the cube are known here; a hit on the box or the star
  // would read "unknown".
  std::string ObjectName(Mirevo::ISensitive* object) const {
    for (CPickableDrawing* known : {static_cast<CPickableDrawing*>(m_ring.Get()), m_cube.Get()}) {
      if (object == static_cast<Mirevo::ISensitive*>(known)) return known->Label();
    }
    return "unknown";
  }

  std::string NodeNameOf(ISceneGraphNode* node) const {
    if (node == m_root.Get()) return "root";
    for (const auto& [part, known] : m_nodes) {
      if (node == known.Get()) return NodeName(part);
    }
    // Tells a hit that carries no node from one whose node was not made here.
    return node == nullptr ? "none" : "unknown";
  }

  Render::IRenderSystem* m_render = nullptr;  // no reference: it outlives every process
  Mirevo::CViewportCamera m_camera;
  Mirevo::SceneTesting::CPixelRect m_frame;
  AutoPtr<ISceneGraphNode> m_root;
  // In order of creation: ring, box, star, cube.
  std::vector<std::pair<Part, AutoPtr<ISceneGraphNode>>> m_nodes;
  AutoPtr<CPickableMesh> m_ring;
  AutoPtr<CPickableDrawing> m_cube;
  AutoPtr<Mirevo::IMeshCollider> m_collider;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"PickingSceneRoot"};

}  // namespace

// Stands outside the unnamed namespace because it must be visible to the module's loader, while
// the class keeps internal linkage.
VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CPickingSceneRoot>(kernel);
}
