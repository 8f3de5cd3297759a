#pragma once
// A behaviour that hears every GUI input message sent to its grob and logs it with what the message
// grob carries (StandIn::Log): "GUI <message> <modifier> <x> <y> <x delta> <y delta> <wheel>" for the
// mouse, the coordinates and deltas read as signed longs, and "GUI <message> <character> <key status>"
// for the keyboard, the status in hexadecimal.
#include "Voxadel/BaseBehaviorProcessor.h"

namespace StandIn {

class CInputProbe : public Varnoth::Voxadel::CBaseBehaviorProcessor {
public:
  static constexpr Varnoth::ULong implID = 7700002;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CInputProbe";

  CInputProbe();
  const char* GetName() override { return "InputProbe"; }
  Varnoth::ULong GetImplID() override { return implID; }

protected:
  ~CInputProbe() override = default;
  void OnMessage(Varnoth::ULong index, Varnoth::Long parameter) override;
};

}  // namespace StandIn
