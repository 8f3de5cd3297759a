#pragma once
// A mold modifier written in the application's script: every operation of the modifier calls a
// method of the script object bound to this proxy, through the engine of "Script.script", and
// answers what the script left.
#include <cstdint>

#include "IScript.h"
#include "Mirevo/IModifier.h"
#include "Script/ProxyBinding.h"
#include "modifiers/ModifierNames.h"

namespace Mirevo {

class CSTMoldPlugin
    : public Varnoth::CObject<CObjectNamed<Varnoth::CBaseObject>, Varnoth::IScriptProxy, CDisplayNamed<IMoldModifier>> {
public:
  using ULong = Varnoth::ULong;
  using Long = Varnoth::Long;
  using ICommon = Varnoth::ICommon;

  static constexpr ULong implID = 266663;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CSTMoldPlugin";

  // The script methods, numbered within the script-side interface they are called with.
  enum ModifierMethod : ULong {
    eNameMethod = 4,
    eOrderMethod = 5,
    eEnvironmentMethod = 6,
    eActivateMethod = 7,
    eDeactivateMethod = 8,
  };
  enum MoldModifierMethod : ULong {
    eApplyMethod = 9,
    eSetMoldMethod = 10,
    eSetSceneNodeMethod = 11,
    eSetActionManagerMethod = 12,
    eCreateMethod = 13,
    eDestroyMethod = 14,
    eSelectionChangedMethod = 15,
  };

  // Binds itself to a script object through the engine of "Script.script", which must exist.
  CSTMoldPlugin();
  CSTMoldPlugin(const CSTMoldPlugin&) = delete;
  CSTMoldPlugin& operator=(const CSTMoldPlugin&) = delete;

  ULong GetImplID() override { return implID; }
  // IModifier's id answers the mold modifier's table, which opens with it.
  ICommon* GetInterface(Long id) override;

  // IScriptProxy
  ULong GetStubID() override { return m_binding.GetStubID(); }
  ULong GetSystemID() override { return 1; }
  ULong GetComputerID() override { return m_binding.GetComputerID(); }

  // IModifier. What a method the engine could not run would have answered is "", 0 or false.
  std::uint16_t GetOrder() override;
  void SetEnvironment(Varnoth::Voxadel::IGrob* panelContainer, IViewport* viewport) override;
  void Create() override;
  void Destroy() override;
  void Activate() override;
  void Deactivate() override;
  // The target is asked for its mold; none is handed to the script as a null mold.
  bool Apply(ICommon* target) override;

  // IMoldModifier
  bool ApplyTo(IMold* mold) override;
  void SetMold(IMold* mold) override;
  void SetSceneNode(ISceneGraphNode* node) override;
  void SetActionManager(IActionManager* manager) override;
  void OnSelectionChanged() override;
  // The script keeps no edits the pipeline could ask about.
  bool IsModified() override { return false; }

protected:
  ~CSTMoldPlugin() override = default;
  const char* ObjectName() override { return "CSTMoldPlugin"; }
  // The script's text.
  const char* DisplayName() override;

private:
  // Pushes the arguments and calls the method of the script interface; false, with a log line, when
  // the engine could not run it (no result is read then).
  bool Forward(ULong interfaceID, ULong method, std::initializer_list<Varnoth::CProxyBinding::Argument> arguments = {});
  // The script's apply method on the mold, answering its bool.
  bool ApplyScript(IMold* mold);

  Varnoth::CProxyBinding m_binding;
};

}  // namespace Mirevo
