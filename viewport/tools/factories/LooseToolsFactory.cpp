/*
 * Turns four slot notifications into calls on the active tool's ILooseTool. The base's Notify
 * matches the key against kSlots and passes its position to Forward, so the table must keep the
 * order of LooseSlot.
 */
#include "tools/factories/LooseToolsFactory.h"

namespace Mirevo {

namespace {

// Only eight characters count: "MakeSelectedSectionsLoosen" is the same slot as the third. The
// third text has no full stop.
constexpr FactorySlots kSlots{
    {"InitSelection", "MakeSectionLoosen", "MakeSelectedSectionLoosen", "Reset"},
    {"CLooseToolsFactory can't get the InitSelection slot in grob.",
     "CLooseToolsFactory can't get the MakeSectionLoosen slot in grob.",
     "CLooseToolsFactory can't get the MakeSelectedSectionLoosen slot in grob",
     "CLooseToolsFactory can't get the Reset slot in grob."}};

}  // namespace

CLooseToolsFactory::CLooseToolsFactory() : CSlotToolsFactory("LooseToolsFactory", "LooseTools", kSlots) {}

// Until TakeInterfaces has found an ILooseTool, a notification is dropped here.
void CLooseToolsFactory::Forward(int slot, CNotificationInfo* info) {
  if (m_looseTool == nullptr) return;
  switch (slot) {
    case eInitSelection: return m_looseTool->InitSelection(info);
    case eMakeSectionLoosen: return m_looseTool->MakeSectionLoosen(info);
    case eMakeSelectedSectionLoosen: return m_looseTool->MakeSelectedSectionLoosen(info);
    case eReset: return m_looseTool->Reset(info);
    default: return;
  }
}

// Runs at each successful activation and overwrites the earlier tool's pointer, even with null.
void CLooseToolsFactory::TakeInterfaces(ITool* tool) {
  m_looseTool = static_cast<ILooseTool*>(tool->GetInterface(ILooseTool::iid));
}

}  // namespace Mirevo
