/*
 * Holds the tools that the tools kernel lists under one factory ID and keeps one of them active at
 * most. Init prepares the property that mirrors the active index, and InitFactory fills the tool
 * list, without which no activation succeeds. The SetActiveTool variants and SetActiveToolID all
 * end in Activate, and an index of -1 means no active tool.
 */
#include "Mirevo/BaseToolsFactory.h"

#include <cstring>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Voxadel/PropertyTypes.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char kToolsKernelKey[] = "Mirevo.Tools.mirevoToolsKernel";
constexpr const char kActiveToolProperty[] = "Data.iActiveTool";

IToolsKernel* PublishedToolsKernel() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  return static_cast<IToolsKernel*>(config.GetProperty(kToolsKernelKey).GetInterface(IToolsKernel::iid));
}

}  // namespace

CBaseToolsFactory::CBaseToolsFactory(const char* factoryID, const char* toolsID)
    : m_factoryID(factoryID), m_toolsID(toolsID) {}

void CBaseToolsFactory::Init() {
  CBaseGrobContainerVector::Init();
  SetInstanceName(GetName());
  if (!ExistProperty(kActiveToolProperty, &m_activeToolHandle))
    m_activeToolHandle = AddProperty(kActiveToolProperty, "Index of the active tool", Long(-1),
                                     Voxadel::ePropertyModeDefault);
  m_hasActiveToolHandle = true;
  // Only the stored index is read back; no tool is activated here.
  GetProperty(m_activeToolHandle, m_activeIndex);
}

// The kernel is looked up here rather than at construction: a factory file may be loaded on its
// own, before any kernel is published, and only the registration needs the kernel.
void CBaseToolsFactory::InitFactory() {
  m_toolsKernel = PublishedToolsKernel();
  const ULong count = m_toolsKernel != nullptr ? m_toolsKernel->GetNumToolInFactory(m_factoryID.c_str()) : 0;
  m_tools.clear();
  for (ULong i = 0; i < count; ++i) {
    // Null tools are skipped, so positions can differ from the kernel's: if its tool 1 is null,
    // its tool 2 lands at index 1 here. Later code can use the entries without a null test.
    if (ITool* tool = m_toolsKernel->GetTool(m_factoryID.c_str(), i)) m_tools.push_back(tool);
  }
}

void CBaseToolsFactory::ShutdownFactory() { Disconnect(); }

void CBaseToolsFactory::Disconnect() { ResetActiveTool(); }

ITool* CBaseToolsFactory::GetTool(ULong index) { return index < m_tools.size() ? m_tools[index] : nullptr; }

void CBaseToolsFactory::ResetActiveTool() {
  if (m_activeTool != nullptr) m_activeTool->FinalizeTool();
  m_activeTool = nullptr;
  m_activeIndex = -1;
  WriteActiveIndex(-1);
}

// An index out of range changes nothing. Choosing the active tool again runs ActivateTool without
// finalizing it first. The index and property are written before that call, so they already name
// the new tool while it starts.
bool CBaseToolsFactory::Activate(ULong index) {
  if (index >= m_tools.size()) return false;
  ITool* chosen = m_tools[index];
  if (m_activeTool != nullptr && m_activeTool != chosen) m_activeTool->FinalizeTool();
  m_activeTool = chosen;
  m_activeIndex = static_cast<Long>(index);
  WriteActiveIndex(m_activeIndex);
  chosen->ActivateTool();
  return true;
}

void CBaseToolsFactory::SetActiveTool(ULong index) { Activate(index); }

void CBaseToolsFactory::SetActiveTool(ITool* tool) {
  for (std::size_t i = 0; i < m_tools.size(); ++i) {
    if (m_tools[i] == tool) return SetActiveTool(static_cast<ULong>(i));
  }
}

// Here n counts from zero among the matching tools only: with IDs A, B, A, asking for A with n = 1
// activates index 2. Without such a match the active tool stays.
void CBaseToolsFactory::SetActiveToolID(const char* toolsID, ULong n) {
  if (toolsID == nullptr) return;
  ULong matched = 0;
  for (std::size_t i = 0; i < m_tools.size(); ++i) {
    const char* id = m_tools[i]->GetToolID();
    if (id == nullptr || std::strcmp(id, toolsID) != 0) continue;
    if (matched++ == n) return SetActiveTool(static_cast<ULong>(i));
  }
}

// Before Init the grob has no such property to write.
void CBaseToolsFactory::WriteActiveIndex(Long index) {
  if (m_hasActiveToolHandle) SetProperty(m_activeToolHandle, index);
}

}  // namespace Mirevo
