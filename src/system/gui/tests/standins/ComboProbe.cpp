/*
 * Fills one grob list with text items at the first paint and has each new item watched, then
 * leaves every paint to the choosing probe. The path and the texts come from one environment
 * setting.
 */
#include "ComboProbe.h"

#include <cstdlib>

#include "ErrorHandler.h"
#include "ProbeSupport.h"
#include "StandInLog.h"
#include "Wexel/IGrobList.h"

namespace StandIn {

using namespace Varnoth;

void CComboProbe::OnPaint(Voxadel::IGrob* message) {
  // The flag is set before the attempt, so a missing list or a failure is logged once and not
  // retried. Filling comes before the base's paint, which then already finds the items.
  if (!m_filled) {
    m_filled = true;
    FillGrobList();
  }
  CChoosingProbe::OnPaint(message);
}

void CComboProbe::FillGrobList() {
  const char* setting = std::getenv("STANDIN_PROBE_GROB_LIST");
  const std::string value = setting != nullptr ? setting : "";
  const std::size_t colon = value.find(':');
  // Only the first colon separates, so texts may hold colons; an unset variable also ends here.
  if (colon == std::string::npos) return;
  const std::string path = value.substr(0, colon);
  Voxadel::IGrob* grob = GrobAt(*Grob(), path);
  auto* list = grob != nullptr ? static_cast<Wexel::IGrobList*>(grob->GetInterface(Wexel::IGrobList::iid)) : nullptr;
  if (list == nullptr) return Log("PROBE grob list %s missing", path.c_str());
  const std::vector<std::string> texts = SplitAtCommas(value.substr(colon + 1));
  try {
    for (const std::string& text : texts) {
      if (Voxadel::IGrob* item = list->AddTextItem(text.c_str())) WatchGrob(*item);
    }
    Log("PROBE grob list %s filled with %u items", path.c_str(), static_cast<unsigned>(texts.size()));
  } catch (const Core::CException& failure) {
    Log("PROBE grob list %s failed: %s", path.c_str(), failure.GetDescription());
  }
}

}  // namespace StandIn
