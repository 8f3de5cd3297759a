#pragma once
// What the file dialogs make of a file name: whether it is an image worth previewing, the mask's
// extension added to it, whether a name typed into the dialog stays inside the listed folder, and
// the folder that "../" or a listed folder leads to.
#include <string>

namespace Varnoth::Wexel {

// The text after the last "." of `name`; empty when it has none.
std::string ExtensionOf(const std::string& name);
// Whether the extension begins with "jpg", "tga", "bmp", "gif" or "dds", in any letter case.
bool IsImageFile(const std::string& name);
// `name` with the extension of `mask` in place of its own. A mask without an extension, or whose
// extension holds a wildcard ("*.*"), leaves the name as it is, and so does a name that already has
// that extension (letter case counts: "photo.BMP" with "*.bmp" becomes "photo.bmp").
std::string WithMaskExtension(const std::string& name, const std::string& mask);
// Whether a typed or picked name may be accepted: no separator ("/", "\"), no ":" and no control
// character, and neither "." nor "..", so that the chosen path stays inside the listed folder. The
// empty name is accepted: the owner decides what nothing means.
bool IsNameInsideFolder(const std::string& name);
// The folder "../" leads to: "Dat/GUI/" gives "Dat/", "Dat/" gives the root "".
std::string ParentFolder(const std::string& folder);
// The folder a listed entry leads to: "../" goes up, any other name (with or without its closing
// "/") goes down one level.
std::string FolderOfEntry(const std::string& folder, const std::string& entry);

}  // namespace Varnoth::Wexel
