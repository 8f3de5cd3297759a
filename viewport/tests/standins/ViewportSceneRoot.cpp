// The root process of the 3D scene's run trees, never part of build/run: it draws the scene every
// frame through a viewport camera's view and projection, as a viewport does. The camera follows
// VIEWPORT_SCENE_PROJECTION ("orthographic" or "perspective"), VIEWPORT_SCENE_ZOOM (1 when unset)
// and VIEWPORT_SCENE_POSE (0 above, 1 low, 2 below and rolled), with the frame's aspect.
#include <cstdlib>
#include <cstring>
#include <string>

#include "ConfigSystem.h"
#include "FaceColours.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "Mirevo/BoxDisplayObject.h"
#include "Mirevo/IScreenGrid.h"
#include "PixelTruth.h"
#include "Render/IRenderSystem.h"
#include "SceneContents.h"
#include "SceneObjects.h"
#include "SceneStandIn.h"
#include "SceneViews.h"
#include "StandInLog.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::SceneTesting;
using namespace Mirevo::SceneTesting::StandIns;

// The view the switches name, at the frame's aspect.
CSceneView ViewOfSwitches() {
  // The environment is read on each call, so a switch takes effect only if it is set before Init
  // runs.
  CSceneView view;
  const char* projection = std::getenv("VIEWPORT_SCENE_PROJECTION");
  // Only the exact text "orthographic" chooses that projection; an unset variable or other
  // spelling gives perspective.
  view.projection = projection != nullptr && std::strcmp(projection, "orthographic") == 0 ? Projection::Orthographic
                                                                                            : Projection::Perspective;
  const char* zoom = std::getenv("VIEWPORT_SCENE_ZOOM");
  // The fallback of 1 covers only an unset variable: strtof reads text that starts with no number
  // as 0.
  view.zoom = zoom != nullptr ? std::strtof(zoom, nullptr) : 1.0f;
  // The number is cast to Pose as it stands, so it has to be one of the pose values.
  view.pose = static_cast<Pose>(StandIn::Setting("VIEWPORT_SCENE_POSE", 0));
  // Both sizes become float before the division: 1280 by 720 gives about 1.78, where whole numbers
  // would give 1.
  view.aspect = static_cast<float>(Config().GetPropertyInt32("RenderSystem.iWidth")) /
                static_cast<float>(Config().GetPropertyInt32("RenderSystem.iHeight"));
  return view;
}

// Init aims the camera and builds the drawables once, Exec hands them to the render system on each
// run, and Shutdown drops them. Nothing here moves the camera after Init, so one view serves the
// whole run.
class CViewportSceneRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CViewportSceneRoot";

  const char* GetName() override { return "ViewportSceneRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    // Exec uses m_render without a null test, so it has to be set before the first frame.
    m_render = StartSceneFrame();
    const CSceneView view = ViewOfSwitches();
    Aim(m_camera, view);
    MakeScene();
    StandIn::Log("scene of %s", view.Name().c_str());
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    // The three transforms are set again on each run, so a frame does not depend on what was set
    // before it.
    m_render->SetWorldTransform(Math::CTransformf::Identity());
    m_render->SetViewTransform(m_camera.GetViewMatrix());
    m_render->SetProjection(m_camera.GetProjectionMatrix());
    // The opaque ones first: the sprites blend over what lies behind them.
    Render::IRenderSystemClient* const drawn[] = {m_torus.Get(), m_axes.Get(), m_box.Get(), m_sprites.Get(), m_grid.Get()};
    // The array order is the draw order: a new opaque object belongs before m_sprites.
    for (Render::IRenderSystemClient* client : drawn) m_render->RenderClient(client, nullptr, 0);
    // The count is raised before the test, so the line is logged on the first frame and not again.
    if (++m_frames == 1) StandIn::Log("frames run");
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    m_torus = nullptr;
    m_sprites = nullptr;
    m_axes = nullptr;
    m_box = nullptr;
    m_grid = nullptr;
    StandIn::Log("scene shut down");
  }

private:
  void MakeScene() {
    AutoPtr<Render::IMaterialResource> vertexColour = LoadMaterial(kVertexColourEffect);
    AutoPtr<Render::IMaterialResource> sprites = LoadMaterial(kSpriteEffect);
    sprites->GetParameters()->SetParameterText("diffuseTexture", kSpriteTexture);
    // The torus is used twice: its coloured mesh is drawn, and its positions also place the
    // sprites.
    const Mirevo::TestMeshes::CTestMesh torus = Mirevo::TestMeshes::MakeTorus(SceneTorus());
    m_torus = MakeSimpleMesh(Mirevo::TestMeshes::WithFaceColours(torus), vertexColour);
    m_sprites = MakeSprites(torus.positions, kSpriteColour, sprites);
    m_axes = MakeAxes(vertexColour);
    m_box = Made<Mirevo::CBoxDisplayObject>();
    m_box->SetBox(kBoxMin.x, kBoxMin.y, kBoxMin.z, kBoxMax.x, kBoxMax.y, kBoxMax.z);
    AutoPtr<ICommon> grid = Core::CKernel::GetInstance().CreateObject(kScreenGrid);
    // Setup gets the camera's address, so the camera has to outlive the grid. The object is used
    // unchecked, so class kScreenGrid must be registered by now.
    static_cast<Mirevo::IScreenGrid*>(grid->GetInterface(Mirevo::IScreenGrid::iid))->Setup(&m_camera, kGridCells, 0);
    m_grid = static_cast<Render::IRenderSystemClient*>(grid->GetInterface(Render::IRenderSystemClient::iid));
  }

  static constexpr ULong kScreenGrid = 209534;

  Render::IRenderSystem* m_render = nullptr;  // no reference: it outlives every process
  // Declared before the drawables: members are destroyed in reverse order, so m_grid lets go
  // before the camera it was given is gone.
  Mirevo::CViewportCamera m_camera;
  AutoPtr<Voxadel::CSimpleMesh> m_torus;
  AutoPtr<Voxadel::CPoint3Vector> m_sprites;
  AutoPtr<Mirevo::CSuperSimpleMesh> m_axes;
  AutoPtr<Mirevo::CBoxDisplayObject> m_box;
  AutoPtr<Render::IRenderSystemClient> m_grid;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"ViewportSceneRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CViewportSceneRoot>(kernel);
}
