/*
 * Holds the results that tests have set per device kind and call in one process-wide list, which
 * InjectedFailure searches.
 */
#include "InputFailures.h"

#include <vector>

namespace Varnoth::Platform {

namespace {

struct Failure {
  InputDeviceKind kind;
  InputCall call;
  InputResult result;
};

std::vector<Failure>& Failures() {
  static std::vector<Failure> failures;
  return failures;
}

}  // namespace

void SetInputFailure(InputDeviceKind kind, InputCall call, InputResult result) {
  auto& failures = Failures();
  // Dropping the old entry first keeps one per pair; Ok therefore just clears it.
  std::erase_if(failures, [&](const Failure& f) { return f.kind == kind && f.call == call; });
  if (result != InputResults::Ok) failures.push_back({kind, call, result});
}

void ClearInputFailures() { Failures().clear(); }

namespace Detail {

InputResult InjectedFailure(InputDeviceKind kind, InputCall call) {
  for (const Failure& f : Failures()) {
    if (f.call != call) continue;
    // The earliest entry wins: an Any entry set first hides a later one for Keyboard.
    if (f.kind == kind || f.kind == InputDeviceKind::Any) return f.result;
  }
  return InputResults::Ok;
}

}  // namespace Detail
}  // namespace Varnoth::Platform
