/*
 * Writes a refusal to the kernel's logger as one error line, with the token position only when it
 * is above 0; without a logger the refusal goes unreported.
 */
#include "mold/MoldFileRefusal.h"

#include "Kernel.h"
#include "Logger.h"

namespace Mirevo {

using namespace Varnoth;

void LogMoldFileRefusal(const MoldFileRefusal& refusal) {
  ILogger* logger = Core::CKernel::GetInstance().GetLogger();
  if (logger == nullptr) return;
  if (refusal.token > 0) {
    logger->Log(ILogger::eMsgError, "Mirevo", "The mold file %s is refused at token %d: %s", refusal.file.c_str(),
                static_cast<int>(refusal.token), refusal.reason.c_str());
  } else {
    logger->Log(ILogger::eMsgError, "Mirevo", "The mold file %s is refused: %s", refusal.file.c_str(),
                refusal.reason.c_str());
  }
}

}  // namespace Mirevo
