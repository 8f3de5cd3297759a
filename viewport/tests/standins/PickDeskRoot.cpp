// The root process of the pick desk's run trees, never part of build/run: it loads the tools kernel
// from its shipped grob file as the root process does, loads the desk's one-viewport fixture
// through the grob manager, adds the viewport as a process (priority 45) and builds one of the
// pick desk's scenes under its scene root (tests/pickdesk/): the torus made pickable by a mesh
// sensitivity, or a line collection. It logs what the test waits on and checks: the scene's state
// and the viewport's selection whenever they change (each frame and after each mouse event the
// viewport publishes), and what the scene's object tells its listeners.
//
// Settings: PICK_DESK_SCENE picks the scene ("mesh" when unset); PICK_DESK_MODE sets the viewport's
// mode (5, Move, when unset); the others are the scenes' own (PickDeskLayout.h).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DeskLayout.h"
#include "DeskRootStandIn.h"
#include "ErrorHandler.h"
#include "GrobStandIn.h"
#include "Heard.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "LinePickScene.h"
#include "MeshPickScene.h"
#include "ModuleContract.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "PickDeskLayout.h"
#include "SceneStandIn.h"
#include "StandInLog.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::PickDeskTesting;
using Mirevo::DeskTesting::CHeard;
using Mirevo::DeskTesting::PressedKey;
using Mirevo::SceneTesting::StandIns::Config;
using Mirevo::SceneTesting::StandIns::Interface;
using Mirevo::SceneTesting::StandIns::Kelm;
using Mirevo::SceneTesting::StandIns::LoadDeskViewport;
using Mirevo::SceneTesting::StandIns::LoadMaterial;
using Mirevo::SceneTesting::StandIns::LoadShippedToolsKernel;
using Mirevo::SceneTesting::StandIns::Made;

constexpr char kVertexColourEffect[] = "Dat/Shaders/VertexColor.fx";
constexpr auto kAfterTheViewport = static_cast<Core::INotifier::ListenerPriority>(100);


std::string SceneName() {
  const char* value = std::getenv(kSceneSetting);
  return value != nullptr ? value : kMeshScene;
}

class CPickDeskRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CPickDeskRoot";

  const char* GetName() override { return "PickDeskRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    m_toolsKernel = LoadShippedToolsKernel();
    Kelm().AddProcess(Made<Kelm::CProcFrameSwapBuffers>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::LowPriority, 0));
    LoadViewport();
    m_scene = MakeScene(SceneName());
    m_keys = Made<CHeard>([this](Core::CNotificationInfo* info) { OnKey(PressedKey(info)); });
    Interface<Core::INotifier>(&Kelm())->AddListener("KeybdMsg", m_keys, Core::INotifier::eDefaultPriority);
    for (const char* slot : {"VLeftDown", "VLeftUp", "VMouseMove"}) {
      m_afterMouse.push_back(Made<CHeard>([this, slot](Core::CNotificationInfo*) {
        StandIn::Log("after %s", slot);
        LogState();
      }));
      Interface<Core::INotifier>(m_grob)->AddListener(slot, m_afterMouse.back(), kAfterTheViewport);
    }
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    if (++m_frames == 1) {
      StandIn::Log("frames run; title %s", Config().ExistProperty("Kelm.sWindowName")
                                               ? Config().GetPropertyString("Kelm.sWindowName").c_str()
                                               : "Demo");
    }
    LogState();
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    m_keys = nullptr;
    m_afterMouse.clear();
    if (m_scene != nullptr) m_scene->Shutdown();
    m_scene.reset();
    m_viewport = nullptr;
    m_grob = nullptr;
    m_toolsKernel = nullptr;
    StandIn::Log("pick desk shut down");
  }

private:
  void LoadViewport() {
    m_grob = LoadDeskViewport(static_cast<Mirevo::ViewportMode>(StandIn::Setting(kViewportModeSetting, kMoveMode)));
    m_viewport = Interface<Mirevo::IViewport>(m_grob);
  }

  std::unique_ptr<CPickScene> MakeScene(const std::string& name) {
    StandIn::Log("scene %s", name.c_str());
    if (name == kMeshScene) return std::make_unique<CMeshPickScene>(m_viewport, LoadMaterial(kVertexColourEffect));
    if (name == kLinesScene) return std::make_unique<CLinePickScene>(m_viewport);
    Raise(Format("no scene called %s", name.c_str()));
    return nullptr;
  }

  void OnKey(char key) {
    if (key == 0 || m_scene == nullptr) return;
    m_scene->OnKey(key);
    LogState();
  }

  void LogState() {
    if (m_scene == nullptr) return;
    m_scene->LogState(m_frames);
    const std::string selection = m_scene->SelectionLine();
    if (selection == m_loggedSelection) return;
    m_loggedSelection = selection;
    StandIn::Log("%s in frame %ld", selection.c_str(), m_frames);
  }

  AutoPtr<Mirevo::IToolsKernel> m_toolsKernel;
  AutoPtr<Voxadel::IGrob> m_grob;
  AutoPtr<Mirevo::IViewport> m_viewport;
  std::unique_ptr<CPickScene> m_scene;
  AutoPtr<CHeard> m_keys;
  std::vector<AutoPtr<CHeard>> m_afterMouse;
  std::string m_loggedSelection;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"PickDeskRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CPickDeskRoot>(kernel);
}
