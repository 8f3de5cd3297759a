// The per-look cache: instances keyed by their look key, held until nobody else holds them.
#include "Voxadel/MaterialLooks.h"

#include <string>
#include <unordered_map>

namespace Varnoth::Voxadel {

namespace {

using LookTable = std::unordered_map<std::string, AutoPtr<Render::IMaterialResource>>;

LookTable& Looks() {
  static LookTable looks;
  return looks;
}

// The cache's own reference is the only one left.
bool HeldByCacheOnly(Render::IMaterialResource* material) {
  material->AddReference();
  return material->Release() == 1;
}

void LetGoOfUnusedLooks() {
  LookTable& looks = Looks();
  for (auto look = looks.begin(); look != looks.end();) {
    look = HeldByCacheOnly(look->second.Get()) ? looks.erase(look) : std::next(look);
  }
}

}  // namespace

AutoPtr<Render::IMaterialResource> ShareMaterialLook(Render::IMaterialResource* material) {
  if (material == nullptr) return {};
  LetGoOfUnusedLooks();
  auto [look, added] = Looks().try_emplace(material->GetLookKey(), AutoPtr<Render::IMaterialResource>(material));
  return look->second;
}

std::size_t CountMaterialLooks() {
  LetGoOfUnusedLooks();
  return Looks().size();
}

void ReleaseMaterialLooks() {
  // Moved out first: a material's release must not find the table half cleared.
  LookTable looks;
  looks.swap(Looks());
}

}  // namespace Varnoth::Voxadel
