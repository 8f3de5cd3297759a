#pragma once
// The tools kernel as the viewport needs it until the real one lands: published as
// "Mirevo.Tools.mirevoToolsKernel", it knows the two cursors of the viewport, records every cursor
// asked for and sets it on the running render system. The tool registry is empty.
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Kelm/IResource.h"
#include "Mirevo/IToolsKernel.h"

namespace ViewportTesting {

class CToolsKernelStandIn : public Varnoth::CObject<Varnoth::CBaseObject, Mirevo::IToolsKernel> {
public:
  using ULong = Varnoth::ULong;
  static constexpr const char* kConfigKey = "Mirevo.Tools.mirevoToolsKernel";

  // Made and published; the configuration holds the reference until Withdraw.
  static CToolsKernelStandIn* Publish();
  // Removes the published one, when there is one.
  static void Withdraw();

  const char* GetName() override { return "ToolsKernelStandIn"; }
  ULong GetImplID() override { return 0; }

  void InitKernel() override {}
  void ShutdownKernel() override {}
  ULong GetNumFactories() override { return 0; }
  ULong GetNumToolInFactory(const char*) override { return 0; }
  ULong GetNumToolInFactoryWithID(const char*, const char*) override { return 0; }
  Mirevo::IToolsFactory* GetToolFactory(const char*) override { return nullptr; }
  const char* GetToolFactoryID(ULong) override { return ""; }
  Mirevo::ITool* GetTool(const char*, ULong) override { return nullptr; }
  Mirevo::ITool* GetToolID(const char*, const char*, ULong) override { return nullptr; }
  Mirevo::ITool* GetToolName(const char*, const char*, const char*) override { return nullptr; }
  void RegisterCursor(const char*, const char*, ULong, ULong) override {}
  // "ArrowCursor" and "CrossCursor" reach the render system; every name is recorded.
  void SetCursor(const char* cursorName) override;
  void SetCursor(ULong cursorIndex) override;

  std::vector<std::string> cursors;  // every name asked for, in order

private:
  struct Cursor {
    const char* name;
    const char* file;
    Varnoth::Long hotSpotX;
    Varnoth::Long hotSpotY;
  };
  static const Cursor kCursors[2];

  void Apply(const Cursor& cursor, Varnoth::AutoPtr<Varnoth::Kelm::IResource>& texture);

  Varnoth::AutoPtr<Varnoth::Kelm::IResource> m_textures[2];
};

}  // namespace ViewportTesting
