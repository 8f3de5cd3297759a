#pragma once
// The application's root process: the window layer runs it first. Its Init turns the bare window
// layer into the application (frame processes, input, tools kernel, cursor, script image); its
// Shutdown tells the plug-ins that the application ends and takes back what it published.
#include "IScript.h"
#include "Kelm/BaseKelmProcess.h"
#include "Mirevo/IToolsKernel.h"

namespace Varnoth::Kelm {
class IKelm;
class IResourceManager;
}  // namespace Varnoth::Kelm

namespace Mirevo {

class CRootProcess : public Varnoth::Kelm::CBaseKelmProcess {
public:
  using ULong = Varnoth::ULong;
  using CKelmExecutionContext = Varnoth::Kelm::CKelmExecutionContext;

  static constexpr ULong implID = 184754;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CRootProcess";
  static constexpr ULong kInputProcessClass = 15001;
  static constexpr const char* kToolsKernelFile = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";
  static constexpr const char* kInputScript = "Dat/Scripts/Input.qxs";
  static constexpr const char* kCursorTexture = "Dat/Textures/Cursor.tga";

  CRootProcess() = default;
  CRootProcess(const CRootProcess&) = delete;
  CRootProcess& operator=(const CRootProcess&) = delete;

  const char* GetName() override { return "CRootProcess"; }
  ULong GetImplID() override { return implID; }

  void Init(const CKelmExecutionContext& context) override;
  ExecAction Exec(const CKelmExecutionContext& context) override;
  void Shutdown(const CKelmExecutionContext& context) override;

protected:
  ~CRootProcess() override;

private:
  // Init's steps, in order.
  void AddFrameProcesses(Varnoth::Kelm::IKelm& kelm);
  void RunInputScript();
  void AddInputProcess(Varnoth::Kelm::IKelm& kelm);
  void LoadToolsKernel();
  void ShowCursor(Varnoth::Kelm::IResourceManager& resources);

  Varnoth::AutoPtr<Varnoth::Kelm::IKelmProcess> m_inputProcess;
  ULong m_shutDownAppSlot = 0;
  bool m_hasShutDownAppSlot = false;
  Varnoth::AutoPtr<Varnoth::IScript> m_script;
  Varnoth::AutoPtr<IToolsKernel> m_toolsKernel;
};

}  // namespace Mirevo
