/*
 * Keeps cursors in a vector, for look-up by index, beside a map from name to position, for look-up
 * by name. Register fills both and Clear empties both, so they stay in step.
 */
#include "tools/kernel/CursorRegistry.h"

#include "ConfigSystem.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "Render/IRenderSystem.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kTextureSystem = 700;

Kelm::IResourceManager* ResourceManager() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  return static_cast<Kelm::IResourceManager*>(
      config.GetProperty("Kelm.resourceManager").GetInterface(Kelm::IResourceManager::iid));
}

// A null text counts as the empty one, both when registering and when finding.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void CCursorRegistry::Register(const char* imageFile, const char* name, ULong hotSpotX, ULong hotSpotY) {
  if (Find(name) != nullptr) return;
  CCursorEntry entry{Text(name), hotSpotX, hotSpotY, nullptr};
  // Without a resource manager the cursor is still registered, with a null texture.
  if (Kelm::IResourceManager* resources = ResourceManager()) resources->LoadResource(entry.texture, Text(imageFile).c_str(), kTextureSystem);
  // The size before the push is the new entry's index, 0 for the first. The name is copied here
  // because the next line moves the entry away.
  m_indexByName.emplace(entry.name, m_cursors.size());
  m_cursors.push_back(std::move(entry));
}

// The pointer leads into the vector, so a later Register or Clear can invalidate it.
const CCursorRegistry::CCursorEntry* CCursorRegistry::Find(const char* name) const {
  const auto found = m_indexByName.find(Text(name));
  return found != m_indexByName.end() ? &m_cursors[found->second] : nullptr;
}

const CCursorRegistry::CCursorEntry* CCursorRegistry::At(ULong index) const {
  return index < m_cursors.size() ? &m_cursors[index] : nullptr;
}

void CCursorRegistry::Clear() {
  m_indexByName.clear();
  m_cursors.clear();
}

void ShowCursor(Render::IRenderSystem* renderSystem, const CCursorRegistry::CCursorEntry* cursor) {
  if (renderSystem == nullptr || cursor == nullptr) return;
  renderSystem->SetCursor(static_cast<Long>(cursor->hotSpotX), static_cast<Long>(cursor->hotSpotY), cursor->texture);
}

}  // namespace Mirevo
