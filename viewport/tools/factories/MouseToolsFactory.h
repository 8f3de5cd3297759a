#pragma once
// A tool factory driven by a viewport's mouse slots: a press, a release, a right-button release and
// a move reach the active tool's IToolAction. It also keeps the active tool's interface of its kind
// (null when the tool lacks it).
#include "Mirevo/IToolAction.h"
#include "tools/factories/SlotToolsFactory.h"

namespace Mirevo {

// What tells the mouse factories apart.
struct MouseFactoryTraits {
  const char* factoryID;
  const char* toolsID;
  Varnoth::Long kindInterface;  // the tools' own interface id
  bool rightReleaseReachesTool;
  bool resetForgetsTool;        // else the slots still reach the last tool after a reset
};

class CMouseToolsFactory : public CSlotToolsFactory {
public:
  // The slots in the order of FactorySlots: "VLeftDown", "VLeftUp", "VRightUp", "VMouseMove".
  enum MouseSlot { eLeftDown, eLeftUp, eRightUp, eMouseMove };

  CMouseToolsFactory(const MouseFactoryTraits& traits, const FactorySlots& slots);

  IToolAction* GetActiveToolAction() const { return m_toolAction; }
  Varnoth::ICommon* GetActiveKindInterface() const { return m_kindInterface; }

protected:
  ~CMouseToolsFactory() override = default;
  void Forward(int slot, CNotificationInfo* info) override;
  void TakeInterfaces(ITool* tool) override;
  void ForgetInterfaces() override;

private:
  const MouseFactoryTraits& m_traits;
  IToolAction* m_toolAction = nullptr;
  Varnoth::ICommon* m_kindInterface = nullptr;
};

}  // namespace Mirevo
