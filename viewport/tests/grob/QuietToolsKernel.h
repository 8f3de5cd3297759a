#pragma once
// A tools kernel for tests whose viewports need one but use no tool.
#include "BaseObject.h"
#include "Mirevo/IToolsKernel.h"

namespace ViewportTesting {

// The viewport asks for a tools kernel when it is made; this one has no tools and shows no cursor.
class CQuietToolsKernel : public Varnoth::CObject<Varnoth::CBaseObject, Mirevo::IToolsKernel> {
public:
  const char* GetName() override { return "QuietToolsKernel"; }
  void InitKernel() override {}
  void ShutdownKernel() override {}
  Varnoth::ULong GetNumFactories() override { return 0; }
  Varnoth::ULong GetNumToolInFactory(const char*) override { return 0; }
  Varnoth::ULong GetNumToolInFactoryWithID(const char*, const char*) override { return 0; }
  Mirevo::IToolsFactory* GetToolFactory(const char*) override { return nullptr; }
  const char* GetToolFactoryID(Varnoth::ULong) override { return ""; }
  Mirevo::ITool* GetTool(const char*, Varnoth::ULong) override { return nullptr; }
  Mirevo::ITool* GetToolID(const char*, const char*, Varnoth::ULong) override { return nullptr; }
  Mirevo::ITool* GetToolName(const char*, const char*, const char*) override { return nullptr; }
  void RegisterCursor(const char*, const char*, Varnoth::ULong, Varnoth::ULong) override {}
  void SetCursor(const char*) override {}
  void SetCursor(Varnoth::ULong) override {}
};

}  // namespace ViewportTesting
