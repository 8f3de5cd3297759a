#include "ToolsKernelStandIn.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Mirevo/IToolsKernel.h"
#include "StandInLog.h"

namespace Mirevo::Testing {
using namespace Varnoth;
namespace {
class CToolsKernel : public CObject<CBaseObject, IToolsKernel> {
public:
  const char* GetName() override { return "ToolsKernelStandIn"; }
  void InitKernel() override {}
  void ShutdownKernel() override {}
  ULong GetNumFactories() override { return 0; }
  ULong GetNumToolInFactory(const char*) override { return 0; }
  ULong GetNumToolInFactoryWithID(const char*, const char*) override { return 0; }
  IToolsFactory* GetToolFactory(const char*) override { return nullptr; }
  const char* GetToolFactoryID(ULong) override { return ""; }
  ITool* GetTool(const char*, ULong) override { return nullptr; }
  ITool* GetToolID(const char*, const char*, ULong) override { return nullptr; }
  ITool* GetToolName(const char*, const char*, const char*) override { return nullptr; }
  void RegisterCursor(const char*, const char*, ULong, ULong) override {}
  void SetCursor(const char* name) override { StandIn::Log("cursor %s", name); }
  void SetCursor(ULong) override {}
};
}  // namespace
AutoPtr<ICommon> PublishToolsKernelStandIn() {
  AutoPtr<ICommon> kernel(static_cast<IToolsKernel*>(new CToolsKernel));
  kernel->Release();
  Core::CKernel::GetInstance().GetConfigSystem()->AddProperty("Mirevo.Tools.mirevoToolsKernel", kernel, Core::CProperty::eNone);
  return kernel;
}
}  // namespace Mirevo::Testing
