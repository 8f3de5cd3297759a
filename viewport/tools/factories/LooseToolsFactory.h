#pragma once
// The factory of the loose tools: the loosening panel's four slots reach the active tool's
// ILooseTool, and still the last tool's after a reset.
#include "Mirevo/ILooseTool.h"
#include "tools/factories/SlotToolsFactory.h"

namespace Mirevo {

class CLooseToolsFactory : public CSlotToolsFactory {
public:
  static constexpr ULong implID = 521180;
  static constexpr const char* category = "MirevoTools";
  static constexpr const char* className = "Mirevo::CLooseToolsFactory";

  // The slots in the order of FactorySlots.
  enum LooseSlot { eInitSelection, eMakeSectionLoosen, eMakeSelectedSectionLoosen, eReset };

  CLooseToolsFactory();

  const char* GetName() override { return "CLooseToolFactory"; }
  ULong GetImplID() override { return implID; }

  ILooseTool* GetActiveLooseTool() const { return m_looseTool; }

protected:
  ~CLooseToolsFactory() override = default;
  void Forward(int slot, CNotificationInfo* info) override;
  void TakeInterfaces(ITool* tool) override;
  void ForgetInterfaces() override {}

private:
  ILooseTool* m_looseTool = nullptr;
};

}  // namespace Mirevo
