/*
 * Reads an effect file and resolves the passes of its first technique into states ready for
 * drawing. DoLoad fills the effect and passes together, and DoUnload empties both.
 */
#include "materials/Material.h"

#include "effects/EffectParser.h"
#include "materials/MaterialSystem.h"
#include "textures/FileBytes.h"

namespace Varnoth::Render {

CMaterial::CMaterial(const char* name, Kelm::CBaseResourceSystem* owner) : CBaseResource(name, owner) {}

CMaterial::~CMaterial() = default;

ULong CMaterial::GetResourceType() { return CMaterialSystem::implID; }

bool CMaterial::DoLoad() {
  std::string text;
  if (!ReadFileBytes(GetResourceName(), text)) return false;
  CEffect effect = ParseEffect(text, GetResourceName());
  std::vector<CPassState> passes;
  for (const CEffectPass& pass : effect.techniques.front().passes) passes.push_back(ResolvePass(effect, pass));
  // The members change only once parsing and resolving are done, so an exception from either
  // leaves the earlier contents in place.
  m_effect = std::move(effect);
  m_passes = std::move(passes);
  // An estimate from the file's length and the pass states, not the memory really held.
  m_size = static_cast<ULong>(text.size() + m_passes.size() * sizeof(CPassState));
  return true;
}

void CMaterial::DoUnload() {
  m_effect = CEffect();
  m_passes.clear();
}

}  // namespace Varnoth::Render
