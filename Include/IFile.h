#pragma once
// An open file of a mounted file system, as the virtual file system hands it out.
#include <string>

#include "BaseObject.h"

namespace Varnoth::FileSystem {

// One entry of a directory listing.
struct FileDescription {
  std::string name;      // the entry's own name
  std::string location;  // the directory that holds it: "Dat/Scripts/", empty in the root
  std::string path;      // location and name, with a trailing "/" for a directory
};

// The slots follow the outside file systems' table: their order is fixed even where the engine
// never calls an operation. Releasing the last reference without Close abandons what was written:
// a file being replaced keeps its earlier contents.
class IFile : public ICommon {
public:
  static constexpr Long iid = 730481;

  virtual FileDescription GetDescription() = 0;
  virtual ULong GetSize() = 0;
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  // Both return the number of bytes moved, which may be short of the number asked for.
  virtual ULong Read(void* buffer, ULong bytes) = 0;
  virtual ULong Write(const void* buffer, ULong bytes) = 0;
  // Called once after the last Write: completes the file (every byte on the disk, and a replaced
  // file put in its target's place). False when any step of the save failed; the target is then as
  // it was before the file was opened.
  virtual bool Close() = 0;

protected:
  ~IFile() = default;
};

}  // namespace Varnoth::FileSystem
