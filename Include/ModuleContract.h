#pragma once
// What a plug-in library exports so that the kernel can load it. All four use C linkage;
// RegisterObjects is required, the others are optional.
namespace Varnoth {
class CReflectionInfo;
namespace Core {
class CKernel;
}

enum BuildConfiguration : int {
  DebugUnicode = 0,
  DebugMBCS = 1,
  ReleaseUnicode = 2,
  ReleaseMBCS = 3,
  ReleaseFinalUnicode = 4,
  ReleaseFinalMBCS = 5,
};

using RegisterObjectsFunction = void (*)(Core::CKernel&);
using GetBuildNumberFunction = int (*)();
using GetBuildConfigurationFunction = int (*)();
using GetReflectionInfoFunction = void (*)(CReflectionInfo&);

}  // namespace Varnoth

#define VARNOTH_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
