#pragma once
// A plain grob that publishes itself as "Wexel.WindowManager" while it lives: what the GUI meets
// when that property holds an object without the window manager's interface.
#include "Voxadel/BaseGrob.h"

namespace StandIn {

class CNotAWindowManager : public Varnoth::Voxadel::CBaseGrob {
public:
  static constexpr Varnoth::ULong implID = 7700003;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CNotAWindowManager";

  CNotAWindowManager();
  const char* GetName() override { return "NotAWindowManager"; }
  Varnoth::ULong GetImplID() override { return implID; }

protected:
  ~CNotAWindowManager() override;
};

}  // namespace StandIn
