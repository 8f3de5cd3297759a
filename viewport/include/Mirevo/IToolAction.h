#pragma once
// The mouse side of a tool or an edition object. Each operation gets the record that arrived on the
// slot; for a viewport's slots that is its CViewportNotificationInfo.
#include <cstdint>

#include "BaseObject.h"
#include "Notifier.h"

namespace Mirevo {

// How a line edition tool or an edition object treats the points it picks.
enum ToolEditionMode : std::int32_t {
  eToolModeInitial = 1,        // points are picked and selected, not dragged
  eToolModeSelectAndDrag = 2,
  eToolModeInsertPoint = 4,
  eToolModeDeletePoints = 5,   // the points that get selected are deleted
};

class IToolAction : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 736420;
  using CNotificationInfo = Varnoth::Core::CNotificationInfo;

  virtual void OnMouseDown(CNotificationInfo* info) = 0;   // 4
  virtual void OnMouseMove(CNotificationInfo* info) = 0;   // 5
  virtual void OnMouseUp(CNotificationInfo* info) = 0;     // 6
  // The right button released: the tool ends what it was doing.
  virtual void OnReset(CNotificationInfo* info) = 0;       // 7
  virtual void SetMode(ToolEditionMode mode) = 0;          // 8

protected:
  ~IToolAction() = default;
};

}  // namespace Mirevo
