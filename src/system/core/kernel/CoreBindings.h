#pragma once
// What Core shows of itself to the script engine.

namespace Varnoth {
class CReflectionInfo;
}

namespace Varnoth::Core {

// Empties `info`, then describes the high-precision timer, the serialization manager, the virtual
// file system and the kernel, and the interfaces ICommon, ISerializable, IFileSystem and
// IFileDirectory, in this order.
void DescribeCore(CReflectionInfo& info);

}  // namespace Varnoth::Core
