#pragma once
// A modifier's display name beside its object's class name: IModifier and the object's first base
// both have a slot called GetName, and one override would answer both. The modifier's slot is
// answered here, from GetModifierName, so that the object keeps its own GetName.
#include "Mirevo/IModifier.h"

namespace Mirevo {

template <class ModifierInterface>
class CModifierNameSlot : public ModifierInterface {
public:
  const char* GetName() final { return GetModifierName(); }

protected:
  virtual const char* GetModifierName() = 0;
  ~CModifierNameSlot() = default;
};

}  // namespace Mirevo
