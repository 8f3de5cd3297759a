// Everything of the tool panels' base is in its header; this file keeps its place in the library.
#include "Mirevo/ToolBaseEventProcessor.h"
