#pragma once
// The description of the engine error a call raises, or "<no error>".
#include <string>

#include "ErrorHandler.h"

template <class Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const Varnoth::Core::CException& e) {
    return e.GetDescription();
  }
  return "<no error>";
}
