#pragma once
// The option text: a field showing one entry of a list of texts, with a next and a previous button
// beside it. The list is the behaviour's own, filled and chosen from by messages whose parameter
// names a grob carrying the text as its "sName". The selected entry is published in
// "OptionTextData.iSelectedItem" and "OptionTextData.sSelectedItemText", which the text child
// "ItemText" shows, and each publication throws "geSelectionChanged". The buttons step through the
// entries without wrapping around; every step publishes, also at either end.
#include <string>
#include <vector>

#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class COptionTextEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 226777;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::COptionTextEventProcessor";

  // Its own messages, after the base's. They are taken also while the grob is disabled.
  enum Message : ULong { eNextItem = eGUIMessageCount, ePreviousItem, eAddItem, eClearList, eSelectItem, eMessageCount };

  const char* GetName() override { return "COptionTextEventProcessor"; }

  // The two properties stay on the grob when the behaviour's are removed: the base's
  // RemoveProperties is kept.
  void AddProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;

protected:
  ~COptionTextEventProcessor() override = default;

private:
  void Step(Long by);
  void Append(const std::string& text);
  void Clear();
  void Select(const std::string& text);
  // The selection written to both properties, then "geSelectionChanged".
  void Publish();
  void FindParts();

  std::vector<std::string> m_items;
  Long m_selected = -1;
  ULong m_indexHandle = 0;
  ULong m_textHandle = 0;
  ULong m_changedEvent = 0;
  CNamedChildren m_parts{"NextButton", "PreviousButton", "ItemText"};
};

}  // namespace Varnoth::Wexel
