#pragma once
// The controllers' back-end in use: the one a test set, else SDL's joysticks.
#include "Platform/InputDevices.h"

namespace Varnoth::Platform::Detail {

IControllerBackEnd& CurrentControllerBackEnd();

}  // namespace Varnoth::Platform::Detail
