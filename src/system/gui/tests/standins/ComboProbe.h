#pragma once
// The behaviour of the combo-box test panel: the choosing probe (ChoosingProbe.h) that, at its first
// paint, fills a grob list as a combo box's owner does, through the list's own AddTextItem:
//   STANDIN_PROBE_GROB_LIST="<path>:<text>,<text>,...": one text item per text, which the list
//     names "TextItem<i>" from 0 ("PROBE grob list <path> filled with <n> items").
// Its VALUE lines (STANDIN_PROBE_VALUES) then name the items by those paths.
#include "ChoosingProbe.h"

namespace StandIn {

class CComboProbe : public CChoosingProbe {
public:
  static constexpr Varnoth::ULong implID = 7700516;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CComboProbe";

  const char* GetName() override { return "ComboProbe"; }
  void OnPaint(Varnoth::Voxadel::IGrob* message) override;

protected:
  ~CComboProbe() override = default;

private:
  void FillGrobList();

  bool m_filled = false;
};

}  // namespace StandIn
