#pragma once
// What every editing tool answers; each tool kind's own interface opens with these slots on the same
// sub-object, so asking a tool for its kind's interface or for this one gives the same pointer.
#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrobContainer;
}

namespace Mirevo {

class IToolsFactory;

class ITool : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 282685;
  using Long = Varnoth::Long;

  // The group the tool belongs to ("LineCreationTools", "LooseTools", ...).
  virtual const char* GetToolID() = 0;                                          // 4
  virtual const char* GetToolName() = 0;                                        // 5
  // The owning factory, kept without a reference.
  virtual void InitializeTool(IToolsFactory* factory) = 0;                      // 6
  virtual void FinalizeTool() = 0;                                              // 7
  // The tool's panel grob, or null.
  virtual Varnoth::Voxadel::IGrobContainer* GetGUIPanel() = 0;                  // 8
  // Kept with a reference.
  virtual void SetGUIPanel(Varnoth::Voxadel::IGrobContainer* panel) = 0;        // 9
  // A factory lists its tools in ascending order of it.
  virtual Long GetToolOrder() = 0;                                              // 10
  virtual void GetConfigParameter(Long& parameter) = 0;                         // 11
  virtual void ActivateTool() = 0;                                              // 12

protected:
  ~ITool() = default;
};

}  // namespace Mirevo
