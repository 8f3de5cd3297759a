#pragma once
// The delete-section modifier (class 880433): switches the selected sections off and on.
#include "Mirevo/IModifier.h"

namespace Mirevo {

class IDeleteSectionModifier : public IMoldModifier {
public:
  static constexpr Varnoth::Long iid = 252076;

  virtual void DeleteSelectedSections() = 0;                                           // 18
  virtual void RestoreSelectedSections() = 0;                                          // 19

protected:
  ~IDeleteSectionModifier() = default;
};

}  // namespace Mirevo
