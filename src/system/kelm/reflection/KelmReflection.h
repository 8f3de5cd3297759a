#pragma once
// What the window layer describes to the script engine: the execution context and the scheduling
// record, with their constructors and the scheduling record's enumerations.
namespace Varnoth {
class CReflectionInfo;
}

namespace Varnoth::Kelm {

void DescribeKelm(CReflectionInfo& info);

}  // namespace Varnoth::Kelm
