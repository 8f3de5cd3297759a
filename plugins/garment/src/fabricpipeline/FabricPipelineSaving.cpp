// The fabric pipeline in a document: its modifiers ("Modifiers", a list of objects, each saved as
// its own class). The fabric is not saved: the next BuildFabric rebuilds it over the mold and
// applies the loaded modifiers to it.
#include "Kernel.h"
#include "Logger.h"
#include "SerializeHelperSTL.h"
#include "fabricpipeline/FabricPipeline.h"

namespace Mirevo {

using namespace Varnoth;
using Core::CSerializationManager;
using Core::ISerializable;

namespace {

constexpr const char* kModifiersNode = "Modifiers";

void LogSkippedEntry(std::size_t index, const char* why) {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo", "The fabric pipeline skips its saved modifier d%d: %s",
                static_cast<int>(index), why);
  }
}

}  // namespace

void CFabricPipeline::Serialize(CSerializationManager& manager, void* userData) {
  SerializeHelper::SerializeItem(manager, m_modifiers, kModifiersNode, userData);
}

// The whole list is read before it replaces the one held, so a damaged one changes nothing. An
// entry that holds no object, or an object that is no fabric modifier, is skipped.
void CFabricPipeline::Unserialize(CSerializationManager& manager, unsigned char, void* userData) {
  if (manager.GetState() == CSerializationManager::eStateReading) {
    ModifierList read;
    if (SerializeHelper::CManagerAccess::OpenNode(manager, kModifiersNode, SerializeHelper::TVector)) {
      std::size_t index = 0;
      SerializeHelper::UnserializeItems<AutoPtr<ISerializable>>(
          manager, userData,
          [&](AutoPtr<ISerializable>&& item) {
            const std::size_t at = index++;
            AutoPtr<IFabricModifier> modifier(item);
            if (item == nullptr) {
              LogSkippedEntry(at, "it holds no object");
            } else if (modifier == nullptr) {
              LogSkippedEntry(at, "it is no fabric modifier");
            } else {
              read.push_back(modifier);
            }
          },
          kModifiersNode);
      SerializeHelper::CManagerAccess::CloseNode(manager);
    }
    ReplaceModifiers(std::move(read));
  }
  m_restorePending = true;
}

// The active modifier goes with its list: it is deactivated and the working fabric no longer
// listened to. A replaced modifier that was ever activated holds its panel: it is destroyed before
// it is let go, so that no panel keeps calling it.
void CFabricPipeline::ReplaceModifiers(ModifierList&& read) {
  if (HasActive()) m_modifiers[static_cast<std::size_t>(m_active)]->Deactivate();
  DisconnectFromWorkingFabric();
  m_active = -1;
  ModifierList replaced;
  replaced.swap(m_modifiers);
  const std::vector<bool> activated = std::move(m_activated);
  m_modifiers = std::move(read);
  m_activated.assign(m_modifiers.size(), false);
  for (std::size_t i = 0; i < replaced.size(); ++i) {
    if (activated[i]) replaced[i]->Destroy();
  }
}

}  // namespace Mirevo
