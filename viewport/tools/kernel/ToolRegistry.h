#pragma once
// The registered tool factories, each with the list of its tools sorted by order number. Factories
// keep the order in which they were first registered, so that look-ups by index are the same on
// every run.
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Mirevo/ITool.h"
#include "Mirevo/IToolsFactory.h"

namespace Mirevo {

class CToolRegistry {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;

  struct CToolEntry {
    std::string name;     // the tool's GetToolName
    std::string toolsID;  // the tool's GetToolID
    Varnoth::AutoPtr<ITool> tool;
    Long order = 0;       // the tool's GetToolOrder
  };
  using ToolList = std::vector<CToolEntry>;

  // Registers the factory under its ID with its tools, sorted stably by order number (equal orders
  // keep the list's order). A factory registered under that ID already is replaced in its place;
  // the one it replaces is handed back.
  Varnoth::AutoPtr<IToolsFactory> Add(const std::string& factoryID, IToolsFactory* factory, ToolList tools);

  ULong GetNumFactories() const { return static_cast<ULong>(m_factories.size()); }
  // Null for an ID that names no factory or an index past the last.
  IToolsFactory* FindFactory(const char* factoryID) const;
  IToolsFactory* FactoryAt(ULong index) const;
  const ToolList* FindTools(const char* factoryID) const;

  // The index-th tool (from 0, in list order) of the given tools ID; null when there is none.
  static ITool* NthWithToolsID(const ToolList& tools, const char* toolsID, ULong index);
  // The first tool with both the tools ID and the name; null when there is none.
  static ITool* Named(const ToolList& tools, const char* toolsID, const char* toolName);
  static ULong CountWithToolsID(const ToolList& tools, const char* toolsID);

  // Each factory, in registration order, hands each of its tools to the tool's InitializeTool.
  void InitializeTools() const;
  // Each factory, in registration order, shuts down.
  void ShutdownFactories() const;

private:
  struct CFactoryEntry {
    std::string factoryID;
    Varnoth::AutoPtr<IToolsFactory> factory;
    ToolList tools;
  };
  const CFactoryEntry* Entry(const char* factoryID) const;

  std::vector<CFactoryEntry> m_factories;
};

}  // namespace Mirevo
