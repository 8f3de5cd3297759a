#pragma once
// A modifier answers two names through one signature: the engine object's class name (the
// object's GetName, which is also ISerializable's and so names its saved chunk) and the display
// name of IModifier::GetName. One override would answer both, so each side gets a final GetName
// of its own that forwards to a function of another name.
namespace Mirevo {

template <class Base>
class CObjectNamed : public Base {
public:
  using Base::Base;
  const char* GetName() final { return ObjectName(); }

protected:
  virtual const char* ObjectName() = 0;
  ~CObjectNamed() override = default;
};

template <class Interface>
class CDisplayNamed : public Interface {
public:
  const char* GetName() final { return DisplayName(); }

protected:
  virtual const char* DisplayName() = 0;
  ~CDisplayNamed() = default;
};

}  // namespace Mirevo
