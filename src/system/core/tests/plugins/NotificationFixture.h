#pragma once
// What the notifier and listener fixture plug-ins show each other and the tests.
#include "Notifier.h"

class IFixtureNotifier : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 7300;
  virtual void Fire(Varnoth::Long value) = 0;
  virtual Varnoth::ULong GetPayloadCID() = 0;
};

class IFixtureListener : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 7301;
  virtual int Received() = 0;
  virtual Varnoth::Long LastValue() = 0;
  virtual Varnoth::ULong OwnCID() = 0;
};

// The payload of the notifier's slot "Fire".
struct FirePayload : Varnoth::Core::CNotificationInfo {
  Varnoth::Long value = 0;
};
