/*
 * Checks that a configuration property exists after being added, is gone after removal and returns
 * the value it was given, raising an error at the first mismatch.
 */
#include "selftests/CoreSelfTests.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"

namespace Varnoth::Core {

namespace {

constexpr const char kKey[] = "sConfigSystemTest";

}  // namespace

void CConfigSystemTest::Run() {
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr) Raise("GetConfigSystem return NULL");

  config->AddProperty(kKey, ULong{0}, CProperty::eNone);
  if (!config->ExistProperty(kKey)) Raise("Not Exist property after the creation");
  config->RemoveProperty(kKey);
  if (config->ExistProperty(kKey)) Raise("Exist property after remove it");

  // The same key is used again with another value, so a leftover 0 from the first round would
  // show.
  config->AddProperty(kKey, ULong{12345}, CProperty::eNone);
  if (config->GetProperty(kKey).GetValue<ULong>() != 12345) {
    Raise("Create property, set value, and get a diferent value");
  }
  config->RemoveProperty(kKey);
}

}  // namespace Varnoth::Core
