// Every listed class made in the running program, by name and by id.
#include "ClassCensus.h"

#include <string>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "ProbeSupport.h"
#include "StandInLog.h"

namespace StandIn {

using namespace Varnoth;

namespace {

// The object goes before the next one is made: some classes allow one at a time.
void Make(const std::string& name, ULong id, bool byName) {
  const char* how = byName ? "name" : "id";
  try {
    Core::CKernel& kernel = Core::CKernel::GetInstance();
    AutoPtr<ICommon> object = byName ? kernel.CreateObject(name.c_str()) : kernel.CreateObject(id);
    auto* named = dynamic_cast<CSimpleBaseObject*>(object.Get());
    if (object == nullptr || named == nullptr) {
      Log("CENSUS %s by %s: none", name.c_str(), how);
      return;
    }
    Log("CENSUS %s by %s: %s %u", name.c_str(), how, named->GetName(), static_cast<unsigned>(object->GetImplID()));
  } catch (const Core::CException& failure) {
    Log("CENSUS %s by %s failed: %s", name.c_str(), how, failure.GetDescription());
  }
}

}  // namespace

void CClassCensus::Init() {
  for (const std::string& entry : CommaList("STANDIN_CENSUS")) {
    const std::string::size_type colon = entry.find(':');
    if (colon == std::string::npos) continue;
    const ULong id = static_cast<ULong>(std::stoul(entry.substr(0, colon)));
    const std::string name = entry.substr(colon + 1);
    Make(name, id, true);
    Make(name, id, false);
  }
  Log("CENSUS done");
}

}  // namespace StandIn
