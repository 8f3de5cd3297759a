// Stands in for the render system: answers the status STANDIN_RENDER_STATUS (0 when unset),
// publishes itself and its settings as the render system does, and sizes the window.
#include "ConfigSystem.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "Platform/Window.h"
#include "Render/IRenderSystem.h"
#include "StandInLog.h"

namespace {

using namespace Varnoth;
using Core::CProperty;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

class CStandInRenderSystem : public CObject<CBaseObject, Kelm::IKelmSubSystem, Render::IRenderSystem> {
public:
  static constexpr ULong implID = 990001;
  static constexpr const char* category = "RenderSystem";
  static constexpr const char* className = "StandIn::CRenderSystem";

  const char* GetName() override { return "RenderSystem"; }

  void Init() override {
    StandIn::Log("Init RenderSystem");
    // The cast fixes which interface's ICommon is published; both keys below hold this same
    // pointer.
    ICommon* self = static_cast<Render::IRenderSystem*>(this);
    Config().AddProperty("RenderSystem.renderSystem", self, CProperty::ePrivate);
    Config().AddProperty("Kelm.renderSystem", self, CProperty::ePrivate);
    // Defaults fill only the settings that are missing, so earlier values win: with iWidth already
    // 800 and no iHeight, the window is asked for 800x240.
    if (!Config().ExistProperty("RenderSystem.iWidth")) Config().AddPropertyInt32("RenderSystem.iWidth", 320);
    if (!Config().ExistProperty("RenderSystem.iHeight")) Config().AddPropertyInt32("RenderSystem.iHeight", 240);
    if (!Config().ExistProperty("RenderSystem.bWindowed")) Config().AddPropertyBool("RenderSystem.bWindowed", true);
    // "Kelm.hWnd" has to be published before Init runs, as it is read here without a check.
    void* window = Config().GetProperty("Kelm.hWnd").GetValue<void*>();
    Platform::SetAppWindowSize(window, Config().GetPropertyInt32("RenderSystem.iWidth"),
                               Config().GetPropertyInt32("RenderSystem.iHeight"));
    int width = 0;
    int height = 0;
    // Reads the size back from the window, so the log shows what it really got and not what was
    // asked for.
    Platform::GetAppWindowClientSize(window, width, height);
    StandIn::Log("window %dx%d", width, height);
  }
  void Shutdown() override {
    StandIn::Log("Shutdown RenderSystem after %ld presents", m_presents);
    // Both keys point at this object, so they go at shutdown; the size and window mode settings
    // stay in the configuration.
    Config().RemoveProperty("Kelm.renderSystem");
    Config().RemoveProperty("RenderSystem.renderSystem");
  }

  // Reads the environment on every call; text that does not start with a number gives 0, the same
  // as unset.
  Long GetStatus() override { return static_cast<Long>(StandIn::Setting("STANDIN_RENDER_STATUS", 0)); }
  // Shows nothing; the count only feeds the line that Shutdown logs.
  void Present() override { ++m_presents; }
  Long Clear(ULong, const Math::CPoint4f*, float, ULong) override { return 0; }
  void ShowCursor(bool) override {}
  bool IsCursorShown() override { return true; }
  void SetCursorPosition(float, float) override {}

private:
  long m_presents = 0;
};

StandIn::UnloadReport g_unload{"StandInRenderSystem"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CStandInRenderSystem>(kernel);
}
