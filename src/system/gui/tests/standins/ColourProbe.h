#pragma once
// The behaviour of the colour panel of the end-to-end tests: the widget probe (WidgetProbe.h) with
// what an owner of colour selectors and of a grob panel hears and sees besides.
//   "PROBE <message> <selector> colour=<r g b a> texel=<column>,<row> shown=<packed>": a
//     selector's "ColorSelected", "OKButton" or "CancelButton", with the selector's pick and the
//     packed colour its "SelectedColor" shows then;
//   "EVENT <event> <selector> colour=... texel=... shown=...": the same for the events
//     "geColorSelected", "geOKButton" and "geCancelButton" of the selectors named in
//     STANDIN_PROBE_SELECTORS (comma-separated paths below the panel), wherever they are nested;
//   "PROBE samples <n> at <x y z>": the grob panel's samples ("Grunt") in the container that
//     holds the window manager, and the first one's place, when they changed (checked once a
//     frame, after the paint);
//   "VALUE ...": the grob properties of STANDIN_PROBE_VALUES, when they change (ProbeValues.h).
#include <string>
#include <vector>

#include "ProbeValues.h"
#include "WidgetProbe.h"

namespace StandIn {

class CColourProbe : public CWidgetProbe {
public:
  static constexpr Varnoth::ULong implID = 7700047;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CColourProbe";

  CColourProbe() : m_values("STANDIN_PROBE_VALUES") {}
  const char* GetName() override { return "ColourProbe"; }

  void Init() override;
  Varnoth::ULong GetNumMessages() override;
  void GetMessageInfo(Varnoth::ULong index, std::string& name, Varnoth::ULong& id, std::string& parameterComponent,
                      Varnoth::ULong& priority) override;
  void Invoke(Varnoth::ULong index, Varnoth::Long parameter) override;
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;
  void OnPaint(Varnoth::Voxadel::IGrob* message) override;

protected:
  ~CColourProbe() override = default;

private:
  void LogSamples();

  CWatchedValues m_values;
  std::string m_samples;
};

}  // namespace StandIn
