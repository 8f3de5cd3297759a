#pragma once
// The frame process that makes the GUI appear: it finds the root window manager ("Wexel.WindowManager")
// or loads it from its grob file, and hands it to the render system every frame.
#include "Kelm/BaseKelmProcess.h"
#include "Render/IRenderSystem.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/IWindowManager.h"

namespace Varnoth::Wexel {

class CGUIProcess : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 60001;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGUIProcess";
  static constexpr const char* kWindowManagerFile = "Dat/Grobs/Instances/GUI/WindowManager.Grob.qxx";

  const char* GetName() override { return "CGUIProcess"; }
  ULong GetImplID() override { return implID; }

  void Init(const Kelm::CKelmExecutionContext& context) override;
  ExecAction Exec(const Kelm::CKelmExecutionContext& context) override;

protected:
  ~CGUIProcess() override = default;

private:
  AutoPtr<IWindowManager> m_rootWindowManager;
  AutoPtr<Voxadel::IGrobManager> m_grobManager;
  Render::IRenderSystem* m_renderSystem = nullptr;  // no reference: it outlives every process
};

}  // namespace Varnoth::Wexel
