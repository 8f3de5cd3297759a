#pragma once
// One folder of the virtual file system as the file dialogs list it: "../" first (not at the root),
// then the sub-folders, then the files that match the mask, each group in the directory's own order.
#include <string>
#include <vector>

namespace Varnoth::Wexel {

struct CFolderEntry {
  enum Kind { eParent, eFolder, eFile };
  Kind kind;
  std::string name;  // "../", or the bare name of a folder or file

  bool IsFolder() const { return kind != eFile; }
  // The name with a closing "/" for a folder, as the fast dialog lists it.
  std::string MarkedName() const { return kind == eFolder ? name + "/" : name; }
};

// `folder` is a path of the virtual file system, empty for the root, otherwise ending with "/".
// Without `withFolders` neither "../" nor the sub-folders are listed. A folder the virtual file
// system does not know lists "../" alone (nothing at the root). An empty mask lists every file.
std::vector<CFolderEntry> ListFolder(const std::string& folder, const std::string& mask, bool withFolders);

}  // namespace Varnoth::Wexel
