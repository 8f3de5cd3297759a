#pragma once
// The base of the tool panels' behaviours: a named message list that each tool panel fills with
// its own messages (AddMessages in its constructor), and no action of its own. Not registered.
#include "Mirevo/PanelProcessor.h"

namespace Mirevo {

class CToolBaseEventProcessor : public CPanelProcessor {
public:
  const char* GetName() override { return "CToolBaseEventProcessor"; }
  // Known to the kernel only through the classes derived from it.
  ULong GetImplID() override { return 0; }

protected:
  CToolBaseEventProcessor() = default;
  ~CToolBaseEventProcessor() override = default;
};

}  // namespace Mirevo
