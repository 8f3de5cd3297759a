// The mold pipeline in a document: its mold path ("OriginalData") and its modifiers ("Modifiers",
// a list of objects, each saved as its own class). A loaded pipeline loads its mold again and
// applies each modifier's saved state to it.
#include "Kernel.h"
#include "Logger.h"
#include "SerializeHelperSTL.h"
#include "modifiers/ActionRecording.h"
#include "moldpipeline/MoldPipeline.h"

namespace Mirevo {

using namespace Varnoth;
using Core::CSerializationManager;
using Core::ISerializable;

namespace {

constexpr const char* kPathNode = "OriginalData";
constexpr const char* kModifiersNode = "Modifiers";

void LogDroppedEntry(std::size_t index) {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo", "The mold pipeline drops its saved modifier d%d: it holds no object",
                static_cast<int>(index));
  }
}

}  // namespace

void CMoldPipeline::Serialize(CSerializationManager& manager, void* userData) {
  manager.Serialize(m_moldPath, kPathNode, userData);
  SerializeHelper::SerializeItem(manager, m_modifiers, kModifiersNode, userData);
}

// The list read replaces the one held (its modifiers are let go, not destroyed). An entry that
// holds no object is dropped; an object that is no mold modifier is refused as one that cannot be
// made.
void CMoldPipeline::Unserialize(CSerializationManager& manager, unsigned char, void* userData) {
  manager.Unserialize(m_moldPath, kPathNode, userData);
  if (manager.GetState() != CSerializationManager::eStateReading) return;
  m_modifiers.clear();
  m_active = -1;
  if (!SerializeHelper::CManagerAccess::OpenNode(manager, kModifiersNode, SerializeHelper::TVector)) return;
  std::size_t index = 0;
  SerializeHelper::UnserializeItems<AutoPtr<ISerializable>>(manager, userData, [&](AutoPtr<ISerializable>&& item) {
    const std::size_t at = index++;
    if (item == nullptr) {
      LogDroppedEntry(at);
      return;
    }
    AutoPtr<IMoldModifier> modifier(item);
    if (modifier == nullptr) Raise(Format("Unable to create object with implid %d", static_cast<int>(item->GetImplID())));
    m_modifiers.push_back(modifier);
  });
  SerializeHelper::CManagerAccess::CloseNode(manager);
}

// A document whose mold does not load is refused whole, so that the garment shown stays.
void CMoldPipeline::PostUnserialize() {
  if (!SetMold(m_moldPath.c_str())) Raise(Format("The mold pipeline's mold %s could not be loaded", m_moldPath.c_str()));
  IActionManager* manager = FindActionManager();
  m_snapshots.Resize(m_modifiers.size() + 1);
  for (std::size_t i = 0; i < m_modifiers.size(); ++i) {
    IMoldModifier& modifier = *m_modifiers[i];
    Wire(modifier, manager);
    modifier.ApplyTo(m_evaluatedMold);
    m_snapshots.Take(i + 1, *m_evaluatedMold);
  }
  m_evaluatedMold->RebuildStrips();
}

}  // namespace Mirevo
