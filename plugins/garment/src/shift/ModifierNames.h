#pragma once
// A modifier answers two names through one signature: IModifier::GetName (the display name) and the
// engine object's GetName (the class name saved data and logs know it by). A class that declared
// GetName would answer both alike, so each side takes it here and asks for its own answer.
#include "SerializationManager.h"

namespace Mirevo {

// The modifier interface with its GetName answered by DisplayName.
template <class ModifierInterface>
class CModifierDisplayName : public ModifierInterface {
public:
  const char* GetName() override { return DisplayName(); }

protected:
  virtual const char* DisplayName() = 0;
  ~CModifierDisplayName() = default;
};

// The serializable object base with its GetName answered by ObjectName.
class CSerializableObjectName : public Varnoth::Core::CBaseSerializable {
public:
  const char* GetName() override { return ObjectName(); }

protected:
  virtual const char* ObjectName() = 0;
};

}  // namespace Mirevo
