#pragma once
// Readers of the profiler's results: a walk through the section tree with a selection (for the
// statistics overlay), and a walk through the flat records, ranked when statistics are shown.
// Both read the values of the last finished frame.
#include "Profiler.h"

namespace Varnoth::Core {

// Walks the children of one node ("the parent"). The current child's values may only be read
// while End() is false.
class CProfileIterator {
public:
  explicit CProfileIterator(CProfileNode* start);

  void First();
  void Next();
  void Prev();
  bool End();

  // Moves the selection among the parent's children: forward wrapping, backward stopping.
  void NextSelected();
  void PrevSelected();
  bool IsSelected();

  void EnterChild(ULong index);
  void EnterSelectedChild();
  void EnterParent();

  const char* GetCurrentName();
  ULong GetCurrentFrameCalls();
  ULong GetCurrentTotalCalls();
  UInt64 GetCurrentFrameTicks();
  UInt64 GetCurrentTotalTicks();

  const char* GetCurrentParentName();
  ULong GetCurrentParentFrameCalls();
  ULong GetCurrentParentTotalCalls();
  UInt64 GetCurrentParentFrameTicks();
  UInt64 GetCurrentParentTotalTicks();

private:
  void MoveInto(CProfileNode* node);

  CProfileNode* m_parent;
  CProfileNode* m_current;
  CProfileNode* m_selected;
};

// Walks the linear records. It keeps a position rather than a pointer into the vector, so records
// added meanwhile do not invalidate it.
class CLinearIterator {
public:
  explicit CLinearIterator(Profiler::NodeDataVector* records);

  void Begin();
  void Advance();
  bool End();

  const char* GetNodeName();
  ULong GetFrameCalls();
  ULong GetTotalCalls();
  UInt64 GetFrameTicks();
  UInt64 GetTotalTicks();

private:
  const Profiler::NodeData& Current() const { return *(*m_records)[m_position]; }

  std::size_t m_position;
  Profiler::NodeDataVector* m_records;
};

}  // namespace Varnoth::Core
