#pragma once
// The modifiers: what every step that shapes the garment offers its pipeline. A pipeline keeps its
// modifiers in a list and applies them in list order: mold modifiers to the mold pipeline's
// working mold (they move and switch sections), fabric modifiers to the fabric (they edit its
// strips). A modifier answers IModifier and its branch's interface with one view, so the branch's
// operations follow the common ones in one table. Every modifier but the script-backed one is also
// ISerializable, so that pipelines save it in their lists.
#include <cstdint>

#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Mirevo {

class IActionManager;
class IFabric;
class IMold;
class ISceneGraphNode;
class IViewport;

class IModifier : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 532105;

  // The display name, and the order number (mold 100 to 400, fabric 1000 to 5000).
  virtual const char* GetName() = 0;                                                   // 4
  virtual std::uint16_t GetOrder() = 0;                                                // 5
  // The grob that shows the modifier's panel (it also answers IGrobContainer) and the viewport
  // whose slots it listens to.
  virtual void SetEnvironment(Varnoth::Voxadel::IGrob* panelContainer, IViewport* viewport) = 0;  // 6
  virtual void Create() = 0;                                                           // 7
  virtual void Destroy() = 0;                                                          // 8
  virtual void Activate() = 0;                                                         // 9
  virtual void Deactivate() = 0;                                                       // 10
  // The target is the pipeline's: an IFabric for fabric modifiers, an IMold for mold modifiers
  // (null: the modifier's own mold). False stops the pipeline's evaluation there.
  virtual bool Apply(Varnoth::ICommon* target) = 0;                                    // 11

protected:
  ~IModifier() = default;
};

class IMoldModifier : public IModifier {
public:
  static constexpr Varnoth::Long iid = 804322;

  // Applies the modifier's state to the mold without the update Apply triggers.
  virtual bool ApplyTo(IMold* mold) = 0;                                               // 12
  virtual void SetMold(IMold* mold) = 0;                                               // 13
  virtual void SetSceneNode(ISceneGraphNode* node) = 0;                                // 14
  // Not called when there is no action manager.
  virtual void SetActionManager(IActionManager* manager) = 0;                          // 15
  virtual void OnSelectionChanged() = 0;                                               // 16
  // Whether the modifier holds edits of its own.
  virtual bool IsModified() = 0;                                                       // 17

protected:
  ~IMoldModifier() = default;
};

class IFabricModifier : public IModifier {
public:
  static constexpr Varnoth::Long iid = 94971;

  virtual void SetFabric(IFabric* fabric) = 0;                                         // 12
  virtual void SetSceneNode(ISceneGraphNode* node) = 0;                                // 13
  virtual void SetActionManager(IActionManager* manager) = 0;                          // 14
  // Around Apply in a full evaluation of the fabric pipeline.
  virtual void PreApply(IFabric* fabric) = 0;                                          // 15
  virtual void PostApply(IFabric* fabric) = 0;                                         // 16
  // Every visible element back as PostApply took it.
  virtual void RestoreApplied(IFabric* fabric) = 0;                                    // 17
  virtual bool HasChanges() = 0;                                                       // 18

protected:
  ~IFabricModifier() = default;
};

}  // namespace Mirevo
