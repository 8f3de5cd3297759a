#pragma once
// One call path of the profiler: a section under the chain of sections that were open when it
// started. It keeps the same counts as a name's record. Children form a doubly linked list, the
// newest first.
#include "Profiler.h"
#include "profiler/RunningTotal.h"

namespace Varnoth::Core {

class CProfileNode : public Profiler::NodeData {
public:
  CProfileNode(const char* name, CProfileNode* parent, Profiler::NodeData& record);
  // Deletes the whole subtree below.
  ~CProfileNode();
  CProfileNode(const CProfileNode&) = delete;
  CProfileNode& operator=(const CProfileNode&) = delete;

  // The child started under this name pointer, or null.
  CProfileNode* FindChild(const char* name) const;
  void AddChild(CProfileNode* child);

  // Clears the frame's counts here and below; a reset frame also clears totals and open sections.
  void Reset(bool resetFrame);
  // Updates the running totals here and below and keeps the frame's values as the last ones.
  void EndFrame(const RunningTotal& runningTotal);

  Profiler::NodeData& record;
  UInt64 startTime = 0;
  ULong recursionDepth = 0;
  CProfileNode* parent;
  CProfileNode* firstChild = nullptr;
  CProfileNode* nextSibling = nullptr;
  CProfileNode* previousSibling = nullptr;
};

}  // namespace Varnoth::Core
