#pragma once
// The fabric pipeline (class 881989): the evaluated fabric over the mold's own strips and a working
// fabric over copies of them, the fabric modifiers applied in list order, one of them active at a
// time; it re-applies them when the mold pipeline announces an evaluation and is saved as its list
// of modifiers.
#include <cstdint>

#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Mirevo {

class IFabric;
class IFabricModifier;
class IMold;
class IViewport;

class IFabricPipeline : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 82764;

  virtual void BuildFabric(IMold* mold) = 0;                                                   // 4
  // The evaluated fabric; no reference added.
  virtual IFabric* GetFabric() = 0;                                                            // 5
  virtual void SetEnvironment(Varnoth::Voxadel::IGrob* panelContainer, IViewport* viewport) = 0;  // 6
  virtual void SetActiveModifier(IFabricModifier* modifier) = 0;                               // 7
  // The argument is not used.
  virtual void EndActiveModifier(Varnoth::ICommon* unused) = 0;                                // 8
  virtual Varnoth::ULong GetNumModifiers() = 0;                                                // 9
  virtual IFabricModifier* GetModifier(std::uint16_t index) = 0;                               // 10
  virtual void AddModifier(IFabricModifier* modifier) = 0;                                     // 11
  virtual void SetAutoUpdate(bool on) = 0;                                                     // 12
  virtual void DeactivateCurrent() = 0;                                                        // 13
  virtual bool HasChanges() = 0;                                                               // 14

protected:
  ~IFabricPipeline() = default;
};

}  // namespace Mirevo
