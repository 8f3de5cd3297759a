#pragma once
// The base of the behaviours that tie a viewport's GUI panel to its viewport: a fixed list of
// named messages (each message's id is its index; no parameter component; priority 500), the
// grob, the property prefix, the grob manager, and the listener it joins to the grob's "SetProp"
// and "RemProp" slots. It answers no notification.
#include <span>

#include "Voxadel/BaseBehaviorProcessor.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Mirevo {

class CPanelProcessor : public Varnoth::Voxadel::CBaseBehaviorProcessor {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using IGrob = Varnoth::Voxadel::IGrob;

  // A grob without "SetProp" or "RemProp" is refused before any listener is added; null only
  // forgets the grob.
  void ConnectToGrob(IGrob* grob) override;

protected:
  // Takes the running grob manager ("Kelm.grobManager"), none when no grob manager runs.
  explicit CPanelProcessor(std::span<const char* const> messages = {});
  ~CPanelProcessor() override = default;

  void AddMessages(std::span<const char* const> messages);
  // The grob of that instance id, or null.
  IGrob* GrobById(Long instanceId) const;

private:
  Varnoth::Voxadel::IGrobManager* m_grobManager = nullptr;  // no reference: it outlives every grob
};

}  // namespace Mirevo
