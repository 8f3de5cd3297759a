#pragma once
// Makes, in the running program, each class of STANDIN_CENSUS ("<class id>:<registered name>",
// comma-separated) by its name and then by its class id, one object at a time (each is let go
// before the next is made), and logs what each is:
//   "CENSUS <name> by name|id: <GetName> <GetImplID>", or "CENSUS <name> by name|id: none" when the
//   kernel made nothing, or "CENSUS <name> by name|id failed: <error>".
// It runs at its Init, once the grob that names it is loaded.
#include "Voxadel/BaseBehaviorProcessor.h"

namespace StandIn {

class CClassCensus : public Varnoth::Voxadel::CBaseBehaviorProcessor {
public:
  static constexpr Varnoth::ULong implID = 7700020;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CClassCensus";

  const char* GetName() override { return "ClassCensus"; }
  void Init() override;
};

}  // namespace StandIn
