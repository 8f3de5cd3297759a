#pragma once
// The kernel loader beside the launcher: finds the engine's kernel in "VarnothEngine/Core.so" of the
// working directory, the run tree that the launcher enters before it loads the kernel (RunTree.h),
// and hands out its IKernel, and lets it go again.
namespace Varnoth::Core {
class IKernel;
}

// The kernel, or null when "VarnothEngine/Core.so" cannot be loaded, has no GetKernel, or another
// Core.so than that one is already in the process (there is never a second Core).
extern "C" Varnoth::Core::IKernel* LoadVarnothKernel();
// Lets go of what LoadVarnothKernel took; 0.
extern "C" int UnloadVarnothKernel();
