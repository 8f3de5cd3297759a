#pragma once
// The factory of the node tools: the viewport's mouse drives the active one, and still the last
// one after a reset.
#include "tools/factories/MouseToolsFactory.h"

namespace Mirevo {

class CNodeToolsFactory : public CMouseToolsFactory {
public:
  static constexpr ULong implID = 619416;
  static constexpr const char* category = "MirevoTools";
  static constexpr const char* className = "Mirevo::CNodeToolsFactory";

  CNodeToolsFactory();

  const char* GetName() override { return "CNodeToolsFactory"; }
  ULong GetImplID() override { return implID; }

protected:
  ~CNodeToolsFactory() override = default;
};

}  // namespace Mirevo
