#pragma once
// What the operating system says about itself.
#include <string>

namespace Varnoth::Platform {

struct KernelIdentity {
  std::string systemName;  // "Linux"
  std::string release;     // "6.1.0-18-amd64"
  std::string machine;     // "x86_64"
};

// False when the kernel does not answer.
bool GetKernelIdentity(KernelIdentity& identity);

// The name of the user the process runs as (its effective user); the user's number when the
// user database does not know it.
std::string GetUserName();
// The computer's host name; empty when the system does not say.
std::string GetComputerName();

// The text of the distribution's os-release file; empty when there is none.
std::string ReadOsRelease();

}  // namespace Varnoth::Platform
