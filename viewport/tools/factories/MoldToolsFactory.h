#pragma once
// The factory of the mold tools: the viewport's press, release and move drive the active one, a
// right-button release does not; after a reset the mouse reaches no tool.
#include "tools/factories/MouseToolsFactory.h"

namespace Mirevo {

class CMoldToolsFactory : public CMouseToolsFactory {
public:
  static constexpr ULong implID = 732331;
  static constexpr const char* category = "MirevoTools";
  static constexpr const char* className = "Mirevo::CMoldToolsFactory";

  CMoldToolsFactory();

  const char* GetName() override { return "CMoldToolFactory"; }
  ULong GetImplID() override { return implID; }

protected:
  ~CMoldToolsFactory() override = default;
};

}  // namespace Mirevo
