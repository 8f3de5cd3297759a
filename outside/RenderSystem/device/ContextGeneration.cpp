#include "device/ContextGeneration.h"

namespace Varnoth::Render {
namespace {
unsigned g_lastGeneration = 0;
unsigned g_current = 0;
}  // namespace

unsigned CurrentContextGeneration() { return g_current; }

void SetContextLive(bool live) { g_current = live ? ++g_lastGeneration : 0; }

}  // namespace Varnoth::Render
