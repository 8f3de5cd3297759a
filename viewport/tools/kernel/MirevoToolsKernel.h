#pragma once
// The tools kernel: a grob loaded from its grob file that registers the named mouse cursors and
// every tool factory of its tools folder ("[sPath]"), answers look-ups of factories and tools, and
// sets the render system's cursor. It publishes itself as "Mirevo.Tools.mirevoToolsKernel"; the
// registries it works on are the library's (KernelRegistries.h), shared by every kernel object.
#include <string>

#include "Mirevo/IToolsKernel.h"
#include "Voxadel/BaseGrobContainer.h"

namespace Varnoth::Render {
class IRenderSystem;
}
namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Mirevo {

class CMirevoToolsKernel : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrobContainerVector, IToolsKernel> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;

  static constexpr ULong implID = 361969;
  static constexpr const char* category = "MirevoToolsKernel";
  static constexpr const char* className = "Mirevo::CMirevoToolsKernel";
  static constexpr const char* kPublishedKey = "Mirevo.Tools.mirevoToolsKernel";

  // A second kernel fails here: the configuration has the key already.
  CMirevoToolsKernel();
  ~CMirevoToolsKernel() override;
  CMirevoToolsKernel(const CMirevoToolsKernel&) = delete;
  CMirevoToolsKernel& operator=(const CMirevoToolsKernel&) = delete;

  const char* GetName() override { return "CMirevoToolsKernel"; }
  ULong GetImplID() override { return implID; }

  // Reads the tools path, registers the built-in cursors, builds the tool registry, reads
  // "Data.iActiveFactory" and takes the render system.
  void Init() override;

  // IToolsKernel
  void InitKernel() override;
  void ShutdownKernel() override;
  ULong GetNumFactories() override;
  ULong GetNumToolInFactory(const char* factoryID) override;
  ULong GetNumToolInFactoryWithID(const char* factoryID, const char* toolsID) override;
  IToolsFactory* GetToolFactory(const char* factoryID) override;
  const char* GetToolFactoryID(ULong index) override;
  ITool* GetTool(const char* factoryID, ULong index) override;
  ITool* GetToolID(const char* factoryID, const char* toolsID, ULong index) override;
  ITool* GetToolName(const char* factoryID, const char* toolsID, const char* toolName) override;
  void RegisterCursor(const char* imageFile, const char* cursorName, ULong hotSpotX, ULong hotSpotY) override;
  void SetCursor(const char* cursorName) override;
  void SetCursor(ULong cursorIndex) override;

private:
  void RegisterBuiltInCursors();
  void ReadToolsPath();
  void ReadActiveFactory();
  // Removed only while it still names this kernel: the root may have removed the whole domain.
  void Unpublish();
  // The factories of the registry leave this kernel's children.
  void LetGoOfFactories();

  std::string m_toolsPath;
  Varnoth::Voxadel::IGrobManager* m_grobManager = nullptr;
  Long m_activeFactory = 0;
  ULong m_activeFactoryHandle = 0;
  Varnoth::Render::IRenderSystem* m_renderSystem = nullptr;
};

}  // namespace Mirevo
