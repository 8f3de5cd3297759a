#pragma once
// Before a load builds anything, every file it will read is followed from the first one (the
// files included, the templates and components, and theirs). Refused then, with nothing built:
// files that include each other, named at the include that closes the circle, and a load that
// would apply more than kMaxElementsInAll elements, where a file counts as often as it is used,
// so that a few small files that use each other many times cannot ask for unbounded work.
#include "GrobFileSet.h"

namespace Varnoth::Voxadel {

void SurveyGrobFiles(CGrobFileSet& files, const GrobFileReference& first);

}  // namespace Varnoth::Voxadel
