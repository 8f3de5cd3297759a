#pragma once
// A started kernel with everything a viewport reads published where the running program publishes
// it: the recording render system that also writes down its calls ("RenderSystem.renderSystem", a
// window of 800 by 600), a resource manager that loads materials and textures by name
// ("Kelm.resourceManager"), a window layer with the input slots ("Kelm.kelm"), the grob manager
// ("Kelm.grobManager"), the tools kernel ("Mirevo.Tools.mirevoToolsKernel", with its cursors and no
// tools), the viewport library's classes, and a parent grob carrying the size, clear colour and camera properties a
// viewport grob's parent has. Viewports are made through the kernel by class id, as grob files make
// them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "CallRecordingRenderSystem.h"
#include "ConfigSystem.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kernel.h"
#include "tests/SimpleMeshesTestSupport.h"
#include "InputTestKelm.h"
#include "grob/Viewport.h"
#include "tools/kernel/MirevoToolsKernel.h"
#include "support/RecordingLogger.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "Voxadel/PropertyTypes.h"

namespace ViewportTesting {

using CTestKelm = KelmTesting::CInputTestKelm;

using namespace Varnoth;
using SimpleMeshesTesting::ErrorOf;

// Materials (702) and textures (700) loaded by name and noted, in order.
class CNamingResources : public SimpleMeshesTesting::CRecordingResourceManager {
public:
  static constexpr ULong kTextureSystem = 700;
  void LoadResource(AutoPtr<Kelm::IResource>& out, const char* name, ULong system) override {
    if (system != kTextureSystem) return CRecordingResourceManager::LoadResource(out, name, system);
    textures.emplace_back(name);
    out = recording::Made<SimpleMeshesTesting::CNamedMaterial>(name).Get();
  }
  std::vector<std::string> textures;  // texture names, in order
};

// The eight limit properties of a viewport grob, with their values.
struct Limits {
  Long pitchLimit = 90;
  Long yawLimit = 90;
  float nearLimit = 0.5f;
  float farLimit = 500.0f;
  bool limitPitch = true;
  bool limitYaw = true;
  bool limitNear = true;
  bool limitFar = true;
};

class ViewportFixture : public ::testing::Test {
protected:
  static constexpr Long kWindowWidth = 800;
  static constexpr Long kWindowHeight = 600;
  static constexpr float kParentWidth = 4.0f;   // "ControlSize.fHScale"
  static constexpr float kParentHeight = 3.0f;  // "ControlSize.fVScale"
  static constexpr ULong kMode = Voxadel::ePropertyModeDefault;

  void SetUp() override {
    kernel.Init();
    kernel.SetLogger(&logger);
    kernel.RegisterDirectory(ENGINE_DIR);  // the grob library and its manager
    Core::CConfigSystem& config = *kernel.GetConfigSystem();
    config.AddPropertyObject("RenderSystem.renderSystem", static_cast<Render::IRenderSystem*>(render.Get()));
    config.AddPropertyObject("Kelm.resourceManager", static_cast<Kelm::IResourceManager*>(resources.Get()));
    config.AddPropertyInt32("RenderSystem.iWidth", kWindowWidth);
    config.AddPropertyInt32("RenderSystem.iHeight", kWindowHeight);
    config.AddPropertyObject("Kelm.kelm", static_cast<Kelm::IKelm*>(kelm.Get()));
    grobManagerSubSystem = kernel.CreateObject(ULong(737427));
    ASSERT_NE(grobManagerSubSystem.Get(), nullptr);
    grobManagerSubSystem->Init();
    grobManager = grobManagerSubSystem;
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
    StartToolsKernel();
    parent = MakeParent();
  }

  void TearDown() override {
    viewports.clear();
    parent = nullptr;
    toolsKernelGrob = nullptr;
    if (grobManagerSubSystem != nullptr) grobManagerSubSystem->Shutdown();
    grobManager = nullptr;
    grobManagerSubSystem = nullptr;
    kernel.SetLogger(nullptr);
    kernel.Shutdown();
  }

  // The tools kernel made by class id and initialised over a tools path that names no folder: it
  // publishes itself and registers its cursors. The textures it loads are forgotten, so that a test
  // sees the viewport's own.
  void StartToolsKernel() {
    toolsKernelGrob = kernel.CreateObject(ULong(Mirevo::CMirevoToolsKernel::implID));
    ASSERT_NE(toolsKernelGrob.Get(), nullptr);
    toolsKernelGrob->AddProperty("[sPath]", "", "Dat/NoTools", 256, kMode);
    toolsKernelGrob->Init();
    resources->textures.clear();
  }
  // Published again, as it was before the configuration lost it.
  void PublishToolsKernelAgain() {
    Config().AddProperty(Mirevo::CMirevoToolsKernel::kPublishedKey,
                         static_cast<ICommon*>(toolsKernelGrob->GetInterface(Mirevo::IToolsKernel::iid)), Core::CProperty::eNone);
  }
  // The cursors the render system was given since ForgetCursors, named by the hot spots the tools
  // kernel registers them with.
  std::vector<std::string> CursorsShown() const {
    std::vector<std::string> names;
    for (const std::string& call : render->calls) {
      if (call == "cursor 13 11") names.emplace_back("ArrowCursor");
      else if (call == "cursor 15 16") names.emplace_back("CrossCursor");
      else if (call.starts_with("cursor ")) names.push_back(call);
    }
    return names;
  }
  void ForgetCursors() {
    std::erase_if(render->calls, [](const std::string& call) { return call.starts_with("cursor "); });
  }

  // A grob container with the size ("ControlSize.fHScale", "fVScale") and the camera matrices
  // ("Viewport.Camera.tViewMatrix", "mProjMatrix"), and the clear colour when asked.
  AutoPtr<Voxadel::IGrob> MakeParent(bool withClearColour = true) {
    AutoPtr<Voxadel::IGrob> grob = kernel.CreateObject("Voxadel::CBaseGrobContainerVector");
    EXPECT_NE(grob.Get(), nullptr);
    if (grob == nullptr) return grob;
    grob->AddProperty("ControlSize.fHScale", "", kParentWidth, 0.0f, 10000.0f, kMode);
    grob->AddProperty("ControlSize.fVScale", "", kParentHeight, 0.0f, 10000.0f, kMode);
    grob->AddProperty("Viewport.Camera.tViewMatrix", "", Math::CTransformf::Identity(), kMode);
    grob->AddProperty("Viewport.Camera.mProjMatrix", "", Math::CMatrix4f{}, kMode);
    if (withClearColour) grob->AddProperty("Viewport.p4ClearColor", "", Math::CPoint4f{0.2f, 0.3f, 0.4f, 1.0f}, kMode);
    return grob;
  }

  // A viewport made by class id. With a parent it is put under it; with `init` its grob Init runs.
  Mirevo::CViewport* MakeViewport(Voxadel::IGrob* under, bool init = true) {
    AutoPtr<Voxadel::IGrob> grob = kernel.CreateObject(ULong(Mirevo::CViewport::implID));
    EXPECT_NE(grob.Get(), nullptr);
    if (grob == nullptr) return nullptr;
    viewports.push_back(grob);
    if (under != nullptr) ContainerOf(under)->AddSubGrob(grob);
    if (init) grob->Init();
    return ViewportOf(grob);
  }
  Mirevo::CViewport* MakeViewport() { return MakeViewport(parent); }

  // The grob part of a viewport, and the viewport of a grob.
  static Voxadel::IGrob* GrobOf(Mirevo::CViewport* viewport) {
    return static_cast<Voxadel::IGrob*>(viewport->GetInterface(Voxadel::IGrob::iid));
  }
  static Mirevo::CViewport* ViewportOf(ICommon* object) {
    auto* viewport = object != nullptr ? static_cast<Mirevo::IViewport*>(object->GetInterface(Mirevo::IViewport::iid))
                                       : nullptr;
    return static_cast<Mirevo::CViewport*>(viewport);
  }
  static Voxadel::IGrobContainer* ContainerOf(Voxadel::IGrob* grob) {
    return static_cast<Voxadel::IGrobContainer*>(grob->GetInterface(Voxadel::IGrobContainer::iid));
  }

  // The eight "Camera.Limits." properties, added to a grob before its Init.
  static void AddLimits(Voxadel::IGrob* grob, const Limits& limits) {
    grob->AddProperty("Camera.Limits.iPitchLimit", "", limits.pitchLimit, Long(0), Long(360), kMode);
    grob->AddProperty("Camera.Limits.iYawLimit", "", limits.yawLimit, Long(0), Long(360), kMode);
    grob->AddProperty("Camera.Limits.fNearLimit", "", limits.nearLimit, 0.0f, 100000.0f, kMode);
    grob->AddProperty("Camera.Limits.fFarLimit", "", limits.farLimit, 0.0f, 100000.0f, kMode);
    grob->AddProperty("Camera.Limits.bLimitPitch", "", limits.limitPitch, kMode);
    grob->AddProperty("Camera.Limits.bLimitYaw", "", limits.limitYaw, kMode);
    grob->AddProperty("Camera.Limits.bLimitNear", "", limits.limitNear, kMode);
    grob->AddProperty("Camera.Limits.bLimitFar", "", limits.limitFar, kMode);
  }
  // A viewport under the parent whose limit properties are set before its Init.
  Mirevo::CViewport* MakeViewportWithLimits(const Limits& limits) {
    Mirevo::CViewport* viewport = MakeViewport(parent, false);
    AddLimits(GrobOf(viewport), limits);
    GrobOf(viewport)->Init();
    return viewport;
  }

  // Lets go of the fixture's reference to the viewport (its parent may still hold it).
  void Drop(Mirevo::CViewport* viewport) {
    std::erase_if(viewports, [&](const AutoPtr<Voxadel::IGrob>& grob) { return ViewportOf(grob) == viewport; });
  }

  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  RecordingLogger logger;
  AutoPtr<CCallRecordingRenderSystem> render = recording::Made<CCallRecordingRenderSystem>();
  AutoPtr<CNamingResources> resources = recording::Made<CNamingResources>();
  AutoPtr<CTestKelm> kelm = recording::Made<CTestKelm>();
  AutoPtr<Voxadel::IGrob> toolsKernelGrob;
  AutoPtr<Kelm::IKelmSubSystem> grobManagerSubSystem;
  AutoPtr<Voxadel::IGrobManager> grobManager;
  AutoPtr<Voxadel::IGrob> parent;
  std::vector<AutoPtr<Voxadel::IGrob>> viewports;  // made by the fixture, released before the kernel stops
};

}  // namespace ViewportTesting
