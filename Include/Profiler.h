#pragma once
// The frame profiler: named sections timed in processor cycles, kept as a tree by call path and as
// one flat record per name, with running totals that read as averages over recent frames.
// Sections are told apart by the address of their name, not by its text: names must live as long
// as the profiler (string literals).
#include <list>
#include <vector>

#include "BaseObject.h"
#include "Pool.h"

namespace Varnoth::Core {

class CProfileNode;
class CProfileIterator;
class CLinearIterator;

namespace Profiler {

// The sections of one name, wherever they were called from.
struct NodeData {
  const char* name = nullptr;
  ULong frameCalls = 0;
  ULong totalCalls = 0;
  UInt64 frameTicks = 0;
  UInt64 runningTotalTicks = 0;
  ULong lastFrameCalls = 0;
  ULong lastTotalCalls = 0;
  UInt64 lastFrameTicks = 0;
  UInt64 lastTotalTicks = 0;
};

using NodeDataList = std::list<NodeData, CPoolAllocator<NodeData, 16>>;
// The records in order of creation; the ranking reorders it.
using NodeDataVector = std::vector<NodeData*>;

// Where the profiler reads its time.
struct Clock {
  UInt64 (*ReadTicks)();         // processor cycles
  ULong (*ReadMilliseconds)();   // wraps at 32 bits
};

// The time-stamp counter and the engine timer: the platform's clocks, which the frame-stepped clock
// makes advance a fixed amount per reading and per frame.
Clock ProcessorClock();

}  // namespace Profiler

class CProfileManager : public CBaseObject {
public:
  static constexpr ULong implID = 3;

  CProfileManager();
  ~CProfileManager() override;
  CProfileManager(const CProfileManager&) = delete;
  CProfileManager& operator=(const CProfileManager&) = delete;

  const char* GetName() override { return "ProfileManager"; }
  ULong GetImplID() override { return implID; }

  // Publishes the settings bound to this manager's fields and starts a new tree.
  void Init();
  // Withdraws the settings and drops the tree; the linear records stay for a later Init.
  void Shutdown();
  // The next frame starts a new series of running totals.
  void Reset();

  void StartFrame();
  void EndFrame();
  void StartProfile(const char* name);
  void StopProfile();

  ULong GetValuableFrames();
  ULong GetFrameCountSinceReset();
  ULong GetFrameTime();
  ULong GetTotalTime();
  UInt64 GetFrameTicks();
  UInt64 GetTotalTicks();
  ULong GetProfileSections();
  UInt64 GetProfileSectionsFrameTicks();
  UInt64 GetProfileSectionsTotalTicks();
  ULong GetTimeSinceReset();

  // At the root; give back with ReleaseIterator.
  CProfileIterator* GetIterator();
  // At the first linear record; give back with ReleaseLinearIterator.
  CLinearIterator* GetLinearIterator();
  void ReleaseIterator(CProfileIterator* iterator);
  void ReleaseLinearIterator(CLinearIterator* iterator);

  // Replaces the clock that times frames and sections (tests drive time themselves).
  void SetClock(const Profiler::Clock& clock) { m_clock = clock; }

private:
  Profiler::NodeData& AddLinearNode(const char* name);
  CProfileNode* FindOrAddChild(CProfileNode* parent, const char* name);
  static void OpenNode(CProfileNode& node, UInt64 now);
  static void CloseNode(CProfileNode& node, UInt64 now);
  void RootCorrection(UInt64 frameSoFar);
  void LinearNodesStartFrame();
  void LinearNodesEndFrame();
  void LinearNodesNormalization(CProfileNode* node);
  void RankLinearNodes();
  void EndFrameTotals();
  void AddSettings();
  void RemoveSettings();
  UInt64 UpdateRunningTotal(UInt64 total, UInt64 frameValue) const;

  CProfileNode* m_root = nullptr;
  CProfileNode* m_current = nullptr;
  Long m_valuableFrames = 50;
  ULong m_frameCounter = 0;
  ULong m_frameTime = 0;
  ULong m_totalTime = 0;
  ULong m_frameStartTime = 0;
  UInt64 m_frameTicks = 0;
  UInt64 m_totalTicks = 0;
  UInt64 m_frameStartTicks = 0;
  UInt64 m_sectionsFrameTicks = 0;
  UInt64 m_overhead = 0;
  UInt64 m_sectionsTotalTicks = 0;
  ULong m_sections = 0;
  ULong m_sectionsClosing = 0;
  ULong m_resetTime = 0;
  bool m_active = false;
  bool m_resetRequested = false;
  bool m_resetFrame = false;
  Long m_linearNodes = 10;
  bool m_showProfilerStats = false;
  Profiler::NodeDataList m_linearRecords;
  Profiler::NodeDataVector m_linearVector;
  Profiler::Clock m_clock;
};

}  // namespace Varnoth::Core
