#pragma once
// The one way bytes reach the library: the opener its user set.
#include <string>

#include "Image/ImageFactory.h"

namespace Varnoth::Image {

void SetOpener(FileOpener opener);
// What the opener answers for `file`; false with `why` set (naming the file) when there is no
// opener, no such file, or the file cannot be read.
bool OpenWholeFile(const char* file, std::string& bytes, std::string& why, bool& missing);

}  // namespace Varnoth::Image
