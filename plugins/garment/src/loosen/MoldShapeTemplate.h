#pragma once
// A mold's current shape written as a loose template file: every section that is on with its
// current points, the others without data. What the templates panel's save and the mold
// pipeline's template both write.
namespace Mirevo {

class IMold;

// False, with one log line, when the file cannot be created or written whole.
bool WriteMoldShapeTemplate(IMold& mold, const char* path);

}  // namespace Mirevo
