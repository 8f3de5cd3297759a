#pragma once
// The factory of the line tools, creation and edition: the viewport's mouse drives the active one;
// after a reset the mouse reaches no tool.
#include "tools/factories/MouseToolsFactory.h"

namespace Mirevo {

class CLinesToolsFactory : public CMouseToolsFactory {
public:
  static constexpr ULong implID = 24201;
  static constexpr const char* category = "MirevoTools";
  static constexpr const char* className = "Mirevo::CLinesToolsFactory";

  CLinesToolsFactory();

  const char* GetName() override { return "CLinesToolFactory"; }
  ULong GetImplID() override { return implID; }

protected:
  ~CLinesToolsFactory() override = default;
};

}  // namespace Mirevo
