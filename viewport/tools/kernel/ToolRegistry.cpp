/*
 * Stores factories in the order they were added, each with its tools sorted by their order value,
 * and answers look-ups by linear search. Add is the one way in; the static helpers work on a list
 * obtained from FindTools.
 */
#include "tools/kernel/ToolRegistry.h"

#include <algorithm>

namespace Mirevo {

using namespace Varnoth;

namespace {

// Texts compare byte for byte and by length; a null text is the empty one.
bool Same(const std::string& a, const char* b) { return a == (b != nullptr ? b : ""); }

}  // namespace

AutoPtr<IToolsFactory> CToolRegistry::Add(const std::string& factoryID, IToolsFactory* factory, ToolList tools) {
  // The sort is stable, so tools of equal order keep their incoming sequence: orders 2, 1, 2
  // become 1, 2, 2 with the first 2 still ahead of the other.
  std::stable_sort(tools.begin(), tools.end(), [](const CToolEntry& a, const CToolEntry& b) { return a.order < b.order; });
  for (CFactoryEntry& entry : m_factories) {
    if (entry.factoryID != factoryID) continue;
    // This reference keeps the old factory alive past the overwrite and hands it to the caller.
    // The entry keeps its place, so factory indexes do not shift.
    AutoPtr<IToolsFactory> replaced = entry.factory;
    entry.factory = factory;
    entry.tools = std::move(tools);
    return replaced;
  }
  m_factories.push_back({factoryID, AutoPtr<IToolsFactory>(factory), std::move(tools)});
  return nullptr;
}

// The pointer leads into the vector, and a later Add of a new factory can invalidate it.
const CToolRegistry::CFactoryEntry* CToolRegistry::Entry(const char* factoryID) const {
  const auto found = std::find_if(m_factories.begin(), m_factories.end(),
                                  [&](const CFactoryEntry& entry) { return Same(entry.factoryID, factoryID); });
  return found != m_factories.end() ? &*found : nullptr;
}

IToolsFactory* CToolRegistry::FindFactory(const char* factoryID) const {
  const CFactoryEntry* entry = Entry(factoryID);
  return entry != nullptr ? entry->factory.Get() : nullptr;
}

IToolsFactory* CToolRegistry::FactoryAt(ULong index) const {
  return index < m_factories.size() ? m_factories[index].factory.Get() : nullptr;
}

const CToolRegistry::ToolList* CToolRegistry::FindTools(const char* factoryID) const {
  const CFactoryEntry* entry = Entry(factoryID);
  return entry != nullptr ? &entry->tools : nullptr;
}

ITool* CToolRegistry::NthWithToolsID(const ToolList& tools, const char* toolsID, ULong index) {
  for (const CToolEntry& entry : tools) {
    // The index drops just on a toolsID match. For ids A, B, A and index 1, the first A lowers it
    // to 0, B is skipped and the second A is returned.
    if (Same(entry.toolsID, toolsID) && index-- == 0) return entry.tool;
  }
  return nullptr;
}

ITool* CToolRegistry::Named(const ToolList& tools, const char* toolsID, const char* toolName) {
  for (const CToolEntry& entry : tools) {
    // Of two tools with the same id and name, the one sorted first is returned.
    if (Same(entry.toolsID, toolsID) && Same(entry.name, toolName)) return entry.tool;
  }
  return nullptr;
}

CToolRegistry::ULong CToolRegistry::CountWithToolsID(const ToolList& tools, const char* toolsID) {
  return static_cast<ULong>(
      std::count_if(tools.begin(), tools.end(), [&](const CToolEntry& entry) { return Same(entry.toolsID, toolsID); }));
}

void CToolRegistry::InitializeTools() const {
  for (const CFactoryEntry& entry : m_factories) {
    IToolsFactory* factory = entry.factory;
    // The tools come from the factory's own registration, not from the sorted list, and empty
    // places are skipped.
    for (ULong i = 0; i < factory->GetNumRegisteredTools(); ++i) {
      if (ITool* tool = factory->GetTool(i)) tool->InitializeTool(factory);
    }
  }
}

void CToolRegistry::ShutdownFactories() const {
  // The entries stay in place; their references go when the registry is destroyed.
  for (const CFactoryEntry& entry : m_factories) entry.factory->ShutdownFactory();
}

}  // namespace Mirevo
