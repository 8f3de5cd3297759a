#pragma once
// The base of the tool factories: a grob that holds the tools of one factory ID in the tools
// kernel's order and keeps at most one of them active. The last choice is written into the grob
// property "Data.iActiveTool". The factories that drive their tool from a notifier's slots derive
// from it.
#include <string>
#include <vector>

#include "Mirevo/ITool.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Voxadel/BaseGrobContainer.h"

namespace Mirevo {

class CBaseToolsFactory : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrobContainerVector, IToolsFactory> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;

  CBaseToolsFactory(const char* factoryID, const char* toolsID);
  CBaseToolsFactory(const CBaseToolsFactory&) = delete;
  CBaseToolsFactory& operator=(const CBaseToolsFactory&) = delete;

  const char* GetName() override { return "CBaseToolsFactory"; }
  ULong GetImplID() override { return 0; }

  // Names the grob after the class and reads the last choice; no tool becomes active.
  void Init() override;

  void InitFactory() override;
  void ShutdownFactory() override;
  const char* GetFactoryID() override { return m_factoryID.c_str(); }
  const char* GetToolsID() override { return m_toolsID.c_str(); }
  ULong GetNumRegisteredTools() override { return static_cast<ULong>(m_tools.size()); }
  ITool* GetTool(ULong index) override;
  void ResetActiveTool() override;
  void SetActiveTool(ITool* tool) override;
  void SetActiveTool(ULong index) override;
  void SetActiveToolID(const char* toolsID, ULong n) override;
  ITool* GetActiveTool() override { return m_activeTool; }
  void Connect(Varnoth::Core::INotifier*) override {}
  void Disconnect() override;

  // The index of the active tool in the list, -1 when none is.
  Long GetActiveIndex() const { return m_activeIndex; }

protected:
  ~CBaseToolsFactory() override = default;

  // Finalises the tool that was active unless it is the same, makes tool[index] active, records
  // the index and activates it. False, with nothing changed, for an index out of range.
  bool Activate(ULong index);

private:
  void WriteActiveIndex(Long index);

  std::vector<ITool*> m_tools;  // no references: the tools kernel owns the tools
  IToolsKernel* m_toolsKernel = nullptr;
  std::string m_factoryID;
  std::string m_toolsID;
  Long m_activeIndex = -1;
  ITool* m_activeTool = nullptr;
  ULong m_activeToolHandle = 0;
  bool m_hasActiveToolHandle = false;
};

}  // namespace Mirevo
