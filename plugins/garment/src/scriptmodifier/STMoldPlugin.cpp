/*
 * Turns the operations of a mold modifier into calls of script methods through the proxy binding.
 * An operation passes its interface id, method number and arguments to Forward, which makes the
 * call and logs a failure. Where a result is expected, it is popped from the binding only after
 * Forward has returned true; otherwise a fixed fallback is answered. The molds, nodes and managers
 * handed in are passed on to the script and not kept here.
 */
#include "scriptmodifier/STMoldPlugin.h"

#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IActionManager.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "Voxadel/IGrob.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// An object argument: tagged with the id of the interface it is handed as, passed as the object.
template <class Interface>
CProxyBinding::Argument ObjectArgument(Interface* object) {
  // The cast leaves a null pointer null, so an absent object is passed as null under the same
  // interface id.
  return {Interface::iid, static_cast<ICommon*>(object)};
}

const char* WhyNotRun(Long answer) {
  switch (answer) {
    case Core::eInvokeUnknownIds: return "the engine knows no script object for it";
    case Core::eInvokeNoSelector: return "its stub names no selector for the method";
    default: return "the engine answered an unknown code";
  }
}

void LogNotRun(ULong interfaceID, ULong method, Long answer) {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo", "Warning: %s (class %u) could not run script method %u of interface %u: %s",
                CSTMoldPlugin::className, CSTMoldPlugin::implID, method, interfaceID, WhyNotRun(answer));
  }
}

}  // namespace

CSTMoldPlugin::CSTMoldPlugin() : m_binding(implID, this) {}

ICommon* CSTMoldPlugin::GetInterface(Long id) {
  if (id == IModifier::iid) return static_cast<IMoldModifier*>(this);
  return CObject::GetInterface(id);
}

bool CSTMoldPlugin::Forward(ULong interfaceID, ULong method, std::initializer_list<CProxyBinding::Argument> arguments) {
  Long answer = m_binding.Call(method, interfaceID, arguments);
  // Any code but this one counts as not run. Callers without a result can ignore the false, since
  // the failure is logged here.
  if (answer == Core::eInvokeRan) return true;
  LogNotRun(interfaceID, method, answer);
  return false;
}

// The text tag reads any other answer as "", where the integer-or-text tag would hand an integer
// back as an address.
const char* CSTMoldPlugin::DisplayName() {
  if (!Forward(IModifier::iid, eNameMethod)) return "";
  return m_binding.Pop<const char*>(Core::eTagText);
}

std::uint16_t CSTMoldPlugin::GetOrder() {
  if (!Forward(IModifier::iid, eOrderMethod)) return 0;
  // The cast keeps the low 16 bits, so the script's order has to lie within 0 to 65535.
  return static_cast<std::uint16_t>(m_binding.PopInteger());
}

void CSTMoldPlugin::SetEnvironment(Voxadel::IGrob* panelContainer, IViewport* viewport) {
  Forward(IModifier::iid, eEnvironmentMethod, {ObjectArgument(panelContainer), ObjectArgument(viewport)});
}

// Create and Destroy go out under the mold modifier's id, Activate and Deactivate under
// IModifier's. Method numbers count within an interface, so id and number have to be changed
// together.
void CSTMoldPlugin::Create() { Forward(IMoldModifier::iid, eCreateMethod); }

void CSTMoldPlugin::Destroy() { Forward(IMoldModifier::iid, eDestroyMethod); }

void CSTMoldPlugin::Activate() { Forward(IModifier::iid, eActivateMethod); }

void CSTMoldPlugin::Deactivate() { Forward(IModifier::iid, eDeactivateMethod); }

bool CSTMoldPlugin::ApplyScript(IMold* mold) {
  // False comes back both when the script could not run and when it answered false; the log line
  // tells the two apart.
  if (!Forward(IMoldModifier::iid, eApplyMethod, {ObjectArgument(mold)})) return false;
  return m_binding.Pop<bool>(Core::eTagBool);
}

bool CSTMoldPlugin::Apply(ICommon* target) {
  // A null target still runs the script, with a null mold, so the script's apply method has to
  // expect one.
  IMold* mold = target != nullptr ? static_cast<IMold*>(target->GetInterface(IMold::iid)) : nullptr;
  return ApplyScript(mold);
}

bool CSTMoldPlugin::ApplyTo(IMold* mold) { return ApplyScript(mold); }

void CSTMoldPlugin::SetMold(IMold* mold) { Forward(IMoldModifier::iid, eSetMoldMethod, {ObjectArgument(mold)}); }

void CSTMoldPlugin::SetSceneNode(ISceneGraphNode* node) {
  Forward(IMoldModifier::iid, eSetSceneNodeMethod, {ObjectArgument(node)});
}

void CSTMoldPlugin::SetActionManager(IActionManager* manager) {
  Forward(IMoldModifier::iid, eSetActionManagerMethod, {ObjectArgument(manager)});
}

void CSTMoldPlugin::OnSelectionChanged() { Forward(IMoldModifier::iid, eSelectionChangedMethod); }

}  // namespace Mirevo
