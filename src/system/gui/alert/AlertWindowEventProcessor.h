#pragma once
// The alert box: a panel with a text ("AlertText"), an image ("AlertImage") and two buttons
// ("ButtonOK", "ButtonCANCEL"), which its owner may show modally ("DoModalMsg"). The panel's
// "AlertWindowData.sAlertText" and "AlertWindowData.sAlertImage" are linked to the text and to the
// image's texture. A release of either button closes the alert: it is disabled and hidden, a
// modal run ends ("geEndModal"), and the alert grob throws "geOKButton" or "geCancelButton".
// A disabled alert ignores every message.
#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class CAlertWindowEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 276865;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CAlertWindowEventProcessor";

  // Its own messages, after the base's: the buttons' releases.
  enum Message : ULong { eOkButtonUp = eGUIMessageCount, eCancelButtonUp, eMessageCount };

  const char* GetName() override { return "CAlertWindowEventProcessor"; }

  // Only the two "AlertWindowData." properties: an alert has no representation properties.
  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;

protected:
  ~CAlertWindowEventProcessor() override = default;

private:
  void ListenToButton(const char* part, const char* message);
  void LinkToPart(const char* property, const char* part, const char* partProperty);
  void Close(ULong event);

  CNamedChildren m_parts{"ButtonOK", "ButtonCANCEL", "AlertText", "AlertImage"};
  ULong m_okEvent = 0;
  ULong m_cancelEvent = 0;
};

}  // namespace Varnoth::Wexel
