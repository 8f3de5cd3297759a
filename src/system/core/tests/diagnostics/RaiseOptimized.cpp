// Raises from a function of its own; built with optimisation so that traces are checked there too.
#include "diagnostics/RaiseSites.h"

#include "ErrorHandler.h"

const int kRaiseOptimizedLine = __LINE__ + 3;

__attribute__((noinline)) void RaiseOptimized(const char* message) {
  Varnoth::CErrorHandler::VarnothError(message, __FILE__, __LINE__);
}
