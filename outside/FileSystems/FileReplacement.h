#pragma once
// Replacing a file safely: the new contents go into a temporary file beside the target, which takes
// the target's place only once it is written, synced and closed without a fault. A crash, a full
// disk or a failed write leave the earlier file as it was.
#include <string>

namespace Varnoth::FileSystems {

// Makes the temporary file for `target` and returns its handle, -1 when it cannot be made. It has
// the target's permissions, or, when there is no target yet, the usual mode of a new file under the
// user's umask.
int CreateReplacement(const std::string& target, std::string& temporary);

// Ends a replacement: when `written` holds, syncs and closes the temporary file and renames it over
// the target; otherwise, or when any of that fails, removes it. True when the target was replaced.
bool FinishReplacement(int handle, bool written, const std::string& temporary, const std::string& target);

}  // namespace Varnoth::FileSystems
