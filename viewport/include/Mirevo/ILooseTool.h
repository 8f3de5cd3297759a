#pragma once
// A tool that loosens the selected cross-sections of a mold along a falloff profile. The four
// notification slots take the loosening record (CLooseToolsNotificationInfo) as it arrived; the
// factory passes it on unchecked, so the tool reads its class id.
#include "ITool.h"
#include "Notifier.h"

namespace Mirevo {

class IMold;

class ILooseTool : public ITool {
public:
  static constexpr Varnoth::Long iid = 892762;
  using CNotificationInfo = Varnoth::Core::CNotificationInfo;

  virtual void SetMold(IMold* mold) = 0;                                        // 13
  virtual void InitSelection(CNotificationInfo* info) = 0;                      // 14
  virtual void MakeSectionLoosen(CNotificationInfo* info) = 0;                  // 15
  virtual void MakeSelectedSectionLoosen(CNotificationInfo* info) = 0;          // 16
  virtual void Reset(CNotificationInfo* info) = 0;                              // 17

protected:
  ~ILooseTool() = default;
};

}  // namespace Mirevo
