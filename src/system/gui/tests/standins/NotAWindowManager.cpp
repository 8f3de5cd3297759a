/*
 * Publishes the grob in the configuration on construction, and on destruction removes the whole
 * "Wexel" subdomain, including any other keys below it.
 */
#include "NotAWindowManager.h"

#include "ConfigSystem.h"
#include "Kernel.h"

namespace StandIn {

using namespace Varnoth;

CNotAWindowManager::CNotAWindowManager() {
  Core::CKernel::GetInstance().GetConfigSystem()->AddProperty(
      "Wexel.WindowManager", static_cast<ICommon*>(static_cast<Voxadel::IGrob*>(this)), Core::CProperty::eNone);
}

CNotAWindowManager::~CNotAWindowManager() { Core::CKernel::GetInstance().GetConfigSystem()->RemoveSubDomain("Wexel"); }

}  // namespace StandIn
