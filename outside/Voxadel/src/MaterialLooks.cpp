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
  std::string key = material->GetLookKey();
  LookTable& looks = Looks();
  if (auto look = looks.find(key); look != looks.end()) return look->second;
  // The table grows only here, so only here are the looks nobody holds let go: a render object
  // finding its look each frame walks nothing.
  LetGoOfUnusedLooks();
  return looks.emplace(std::move(key), AutoPtr<Render::IMaterialResource>(material)).first->second;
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
