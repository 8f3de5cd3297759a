/*
 * Builds and walks the profiler's tree of call paths. Reset and EndFrame apply the shared frame
 * counting to a node and then recurse into its children, so one call on the root covers the whole
 * tree.
 */
#include "profiler/ProfileNode.h"

#include "profiler/FrameCounts.h"

namespace Varnoth::Core {

CProfileNode::CProfileNode(const char* name, CProfileNode* parent, Profiler::NodeData& record)
    : Profiler::NodeData{name}, record(record), parent(parent) {}

// Siblings are deleted in a loop, so a long list of them does not deepen the stack.
CProfileNode::~CProfileNode() {
  CProfileNode* child = firstChild;
  while (child != nullptr) {
    CProfileNode* next = child->nextSibling;
    delete child;
    child = next;
  }
}

CProfileNode* CProfileNode::FindChild(const char* wanted) const {
  for (CProfileNode* child = firstChild; child != nullptr; child = child->nextSibling) {
    // Compares the pointers, not the text: equal names stored at two addresses become two
    // children.
    if (child->name == wanted) return child;
  }
  return nullptr;
}

void CProfileNode::AddChild(CProfileNode* child) {
  child->nextSibling = firstChild;
  if (firstChild != nullptr) firstChild->previousSibling = child;
  firstChild = child;
}

void CProfileNode::Reset(bool resetFrame) {
  FrameCounts::StartFrame(*this, resetFrame);
  // In an ordinary frame the start time and depth survive, so a section left open across frames
  // can still be closed at the right depth.
  if (resetFrame) {
    startTime = 0;
    recursionDepth = 0;
  }
  for (CProfileNode* child = firstChild; child != nullptr; child = child->nextSibling) child->Reset(resetFrame);
}

void CProfileNode::EndFrame(const RunningTotal& runningTotal) {
  FrameCounts::EndFrame(*this, runningTotal);
  for (CProfileNode* child = firstChild; child != nullptr; child = child->nextSibling) child->EndFrame(runningTotal);
}

}  // namespace Varnoth::Core
