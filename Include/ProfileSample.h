#pragma once
// Times the enclosing scope as a section of the kernel's profiler:
//   { CProfileSample sample("Physics"); ... }
// The name's address identifies the section, so pass a string literal.
#include "Kernel.h"
#include "Profiler.h"

namespace Varnoth::Core {

class CProfileSample {
public:
  explicit CProfileSample(const char* name) {
    if (CProfileManager* profiler = CKernel::GetInstance().GetProfileManager()) profiler->StartProfile(name);
  }
  ~CProfileSample() {
    if (CProfileManager* profiler = CKernel::GetInstance().GetProfileManager()) profiler->StopProfile();
  }
  CProfileSample(const CProfileSample&) = delete;
  CProfileSample& operator=(const CProfileSample&) = delete;
};

}  // namespace Varnoth::Core
