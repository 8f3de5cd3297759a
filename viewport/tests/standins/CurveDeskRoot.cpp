// The root process of the curves' run trees, never part of build/run: it loads the tools kernel
// from its shipped grob file as the root process does, loads the desk's one-viewport fixture
// through the grob manager, adds the viewport as a process (priority 45) and builds the curves
// under its scene root (tests/curvedesk/). It logs what the test waits on and checks: where each
// curve's points project whenever that changes, and every notification a curve passes on.
//
// Settings: CURVE_DESK_MODE sets the viewport's mode (5, Move, when unset); CURVE_DESK_EDITION the
// curves' edition mode (2 when unset).
#include <cmath>
#include <string>
#include <vector>

#include "CurveDeskLayout.h"
#include "CurveDeskScene.h"
#include "DeskLayout.h"
#include "DeskRootStandIn.h"
#include "ErrorHandler.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "Math/TransformOps.h"
#include "ModuleContract.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/ViewportCamera.h"
#include "GrobStandIn.h"
#include "SceneStandIn.h"
#include "SceneViews.h"
#include "StandInLog.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::CurveDeskTesting;
using Mirevo::SceneTesting::StandIns::Config;
using Mirevo::SceneTesting::StandIns::Interface;
using Mirevo::SceneTesting::StandIns::Kelm;
using Mirevo::SceneTesting::StandIns::LoadDeskViewport;
using Mirevo::SceneTesting::StandIns::LoadShippedToolsKernel;
using Mirevo::SceneTesting::StandIns::Made;



class CCurveDeskRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CCurveDeskRoot";

  const char* GetName() override { return "CurveDeskRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    LoadShippedToolsKernel();
    Kelm().AddProcess(Made<Kelm::CProcFrameSwapBuffers>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::LowPriority, 0));
    LoadViewport();
    m_curves = BuildCurves(m_viewport->GetSceneRoot(), StandIn::Setting("CURVE_DESK_EDITION", 2));
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    if (++m_frames == 1) {
      StandIn::Log("frames run; title %s", Config().ExistProperty("Kelm.sWindowName")
                                               ? Config().GetPropertyString("Kelm.sWindowName").c_str()
                                               : "Demo");
    }
    for (CCurveView& view : m_curves) LogPixels(view);
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    DisconnectLoggers(m_curves);
    m_curves.clear();
    m_viewport = nullptr;
    m_grob = nullptr;
    StandIn::Log("curve desk shut down");
  }

private:
  void LoadViewport() {
    m_grob = LoadDeskViewport(static_cast<Mirevo::ViewportMode>(StandIn::Setting("CURVE_DESK_MODE", 5)));
    m_viewport = Interface<Mirevo::IViewport>(m_grob);
  }

  // The pixels of the curve's points through the viewport's own camera, when they changed.
  void LogPixels(CCurveView& view) {
    const Math::CTransformf& world = *view.node->GetWorldTransform();
    std::vector<CPixelPoint> pixels;
    for (ULong i = 0; i < view.object->GetNumPoints(); ++i) {
      Math::CPoint2f screen;
      m_viewport->GetCamera()->GetProjectedPoint(Math::TransformPoint(world, view.object->GetPoint(i)), screen);
      const Math::CPoint2f pixel = Mirevo::SceneTesting::PixelOfScreen(Mirevo::DeskTesting::ViewportPixels(), screen);
      pixels.push_back({static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))});
    }
    if (pixels == view.loggedPixels) return;
    view.loggedPixels = pixels;
    StandIn::Log("%s", PointsLine(view.curve, pixels, m_frames).c_str());
  }

  AutoPtr<Voxadel::IGrob> m_grob;
  AutoPtr<Mirevo::IViewport> m_viewport;
  std::vector<CCurveView> m_curves;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"CurveDeskRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CCurveDeskRoot>(kernel);
}
