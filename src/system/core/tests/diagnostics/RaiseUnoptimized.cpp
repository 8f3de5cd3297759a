// Raises from a function of its own; built without optimisation.
#include "diagnostics/RaiseSites.h"

#include "ErrorHandler.h"

const int kRaiseUnoptimizedLine = __LINE__ + 3;

__attribute__((noinline)) void RaiseUnoptimized(const char* message) {
  Varnoth::CErrorHandler::VarnothError(message, __FILE__, __LINE__);
}
