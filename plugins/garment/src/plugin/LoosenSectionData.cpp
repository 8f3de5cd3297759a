/*
 * Describes the loosening data of one section to the script engine, with its empty constructor and
 * its one method.
 */
#include "plugin/LoosenSectionData.h"

namespace Mirevo {

Varnoth::ClassDesc DescribeLoosenSectionData() {
  Varnoth::ClassDesc data("CLoosenSectionData", Varnoth::TypeTag<CLoosenSectionData>());
  data.AddConstructor<>(Varnoth::Constructor<CLoosenSectionData>)
      .AddMethod("addLooseData", &CLoosenSectionData::addLooseData);
  return data;
}

}  // namespace Mirevo
