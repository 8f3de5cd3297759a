#pragma once
// The mold pipeline (class 74494): the working mold loaded from its folder and shown, an evaluated
// copy sharing its strips, and the list of mold modifiers evaluated from the active one on. After
// each evaluation it tells its connected objects "UpdateFabricPipeline" (changed sections) or
// "ForceEvaluate" (everything).
#include <cstdint>

#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Mirevo {

class IMold;
class IModifier;
class IMoldModifier;
class IViewport;

class IMoldPipeline : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 620514;

  // Loads the mold folder of the path prefix into the working mold; false when it cannot be.
  virtual bool SetMold(const char* path) = 0;                                          // 4
  virtual IMold* GetMold() = 0;                                                        // 5
  virtual void SetEnvironment(Varnoth::Voxadel::IGrob* panelContainer, IViewport* viewport) = 0;  // 6
  virtual void SetActiveModifier(IModifier* modifier) = 0;                             // 7
  virtual void CommitActiveModifier() = 0;                                             // 8
  virtual Varnoth::ULong GetNumModifiers() = 0;                                        // 9
  virtual IMoldModifier* GetModifier(std::uint16_t index) = 0;                         // 10
  virtual void AddModifier(IMoldModifier* modifier) = 0;                               // 11
  virtual void SetAutoUpdate(bool on) = 0;                                             // 12
  // Deactivate on the active modifier; it stays the active one.
  virtual void DeactivateCurrent() = 0;                                                // 13
  // Writes the evaluated mold's shape as the loose template <mold folder>LooseTemplates/<name>.
  virtual void SaveLooseTemplate(const char* name) = 0;                                // 14
  virtual bool IsModified() = 0;                                                       // 15

protected:
  ~IMoldPipeline() = default;
};

}  // namespace Mirevo
