#include "Profiler.h"

#include <algorithm>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "ProfileIterator.h"
#include "Timer.h"
#include "profiler/FrameCounts.h"
#include "profiler/ProfileNode.h"
#include "profiler/RunningTotal.h"

namespace Varnoth::Core {

namespace {

constexpr const char kRootName[] = "Root";
constexpr const char kSettingsDomain[] = "Kelm.Profiler";
constexpr const char kLinearNodesKey[] = "Kelm.Profiler.iLinearNodes";
constexpr const char kShowProfilerStatsKey[] = "Kelm.Profiler.bShowProfilerStats";
constexpr const char kValuableFramesKey[] = "Kelm.Profiler.iValuableFrames";

// Set while StartProfile works: a section that opens or closes meanwhile (from the allocation of a
// new node, say) is not counted.
bool g_insideStartProfile = false;

class InsideStartProfile {
public:
  InsideStartProfile() { g_insideStartProfile = true; }
  ~InsideStartProfile() { g_insideStartProfile = false; }
  InsideStartProfile(const InsideStartProfile&) = delete;
  InsideStartProfile& operator=(const InsideStartProfile&) = delete;
};

// Subtracts without wrapping: a total that rounding left below its part becomes 0, not huge.
UInt64 Without(UInt64 whole, UInt64 part) { return whole - std::min(whole, part); }

}  // namespace

Profiler::Clock Profiler::ProcessorClock() { return Clock{CHighPrecisionTimer::GetTime, CTimer::GetNativeTime}; }

CProfileManager::CProfileManager() : m_clock(Profiler::ProcessorClock()) {}

CProfileManager::~CProfileManager() { Shutdown(); }

// ---- life cycle ----

void CProfileManager::Init() {
  Shutdown();
  AddSettings();
  m_root = new CProfileNode(kRootName, nullptr, AddLinearNode(kRootName));
  m_current = m_root;
  m_resetRequested = true;
}

void CProfileManager::Shutdown() {
  RemoveSettings();
  delete m_root;
  m_root = nullptr;
  m_current = nullptr;
  m_active = false;  // a frame cannot go on without its tree
}

void CProfileManager::Reset() { m_resetRequested = true; }

// Bound, not copied: whoever sets a key sets the manager's field, and a later Init keeps the values.
void CProfileManager::AddSettings() {
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr) Raise("The profiler needs the configuration system: initialise the kernel first");
  if (!config->ExistProperty(kLinearNodesKey)) config->AddPropertyPointer(kLinearNodesKey, &m_linearNodes, CProperty::eNone);
  if (!config->ExistProperty(kShowProfilerStatsKey)) {
    config->AddPropertyPointer(kShowProfilerStatsKey, &m_showProfilerStats, CProperty::eNone);
  }
  if (!config->ExistProperty(kValuableFramesKey)) {
    config->AddPropertyPointer(kValuableFramesKey, &m_valuableFrames, CProperty::eNone);
  }
}

void CProfileManager::RemoveSettings() {
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr) return;  // gone with the configuration system
  for (const char* key : {kLinearNodesKey, kShowProfilerStatsKey, kValuableFramesKey}) {
    if (config->ExistProperty(key)) config->RemoveProperty(key);
  }
  if (config->FindSubDomain(kSettingsDomain) != nullptr) config->RemoveSubDomain(kSettingsDomain);
}

Profiler::NodeData& CProfileManager::AddLinearNode(const char* name) {
  for (Profiler::NodeData& record : m_linearRecords) {
    if (record.name == name) return record;
  }
  Profiler::NodeData& record = m_linearRecords.emplace_back();
  record.name = name;
  m_linearVector.push_back(&record);
  return record;
}

// ---- sections ----

CProfileNode* CProfileManager::FindOrAddChild(CProfileNode* parent, const char* name) {
  if (CProfileNode* child = parent->FindChild(name)) return child;
  auto* child = new CProfileNode(name, parent, AddLinearNode(name));
  parent->AddChild(child);
  return child;
}

void CProfileManager::OpenNode(CProfileNode& node, UInt64 now) {
  if (node.recursionDepth == 0) node.startTime = now;
  ++node.recursionDepth;
  ++node.frameCalls;
  ++node.totalCalls;
  ++node.record.frameCalls;
  ++node.record.totalCalls;
}

// Only the outermost stop of a recursion counts the time. A section opened in an earlier frame has
// no calls in this one and adds nothing; one whose opening a reset frame forgot is only closed.
void CProfileManager::CloseNode(CProfileNode& node, UInt64 now) {
  if (node.recursionDepth == 0) return;
  --node.recursionDepth;
  if (node.recursionDepth != 0 || node.frameCalls == 0) return;
  const UInt64 ticks = now - node.startTime;
  node.frameTicks += ticks;
  node.record.frameTicks += ticks;
}

void CProfileManager::StartProfile(const char* name) {
  if (!m_active || g_insideStartProfile) return;
  const UInt64 begin = m_clock.ReadTicks();
  InsideStartProfile inside;
  // The same name pointer as the open section is a recursion: it stays one node.
  if (name != m_current->name) m_current = FindOrAddChild(m_current, name);
  OpenNode(*m_current, begin);
  m_overhead += m_clock.ReadTicks() - begin;
}

// The root is closed by EndFrame alone, so a stop without its start cannot leave the tree.
void CProfileManager::StopProfile() {
  if (!m_active || g_insideStartProfile || m_current == m_root) return;
  const UInt64 begin = m_clock.ReadTicks();
  CloseNode(*m_current, begin);
  if (m_current->recursionDepth == 0) m_current = m_current->parent;
  ++m_sectionsClosing;
  m_overhead += m_clock.ReadTicks() - begin;
}

// ---- frames ----

void CProfileManager::StartFrame() {
  if (m_root == nullptr) return;
  m_resetFrame = m_resetRequested;
  m_active = true;
  // A reset frame is the first of a new series, whatever came before it.
  m_frameCounter = m_resetFrame ? 1 : m_frameCounter + 1;
  m_frameStartTime = m_clock.ReadMilliseconds();
  m_frameStartTicks = m_clock.ReadTicks();
  m_sectionsClosing = 0;
  m_overhead = 0;
  LinearNodesStartFrame();
  m_root->Reset(m_resetFrame);
  OpenNode(*m_root, m_frameStartTicks);
}

void CProfileManager::EndFrame() {
  if (!m_active) return;
  const UInt64 rootClosed = m_clock.ReadTicks();
  CloseNode(*m_root, rootClosed);
  RootCorrection(rootClosed - m_frameStartTicks);
  const RunningTotal runningTotal(m_frameCounter, m_valuableFrames);
  m_root->EndFrame(runningTotal);
  LinearNodesEndFrame();
  m_active = false;
  if (m_showProfilerStats) {
    LinearNodesNormalization(m_root);
    RankLinearNodes();
  }
  EndFrameTotals();
}

// The root covers its whole frame, even when its opening did not count (a frame started twice).
// Measured against this frame, not the one before: after a long frame the root of a short one
// would otherwise take more than its frame.
void CProfileManager::RootCorrection(UInt64 frameSoFar) {
  if (frameSoFar <= m_root->frameTicks) return;
  const UInt64 missing = frameSoFar - m_root->frameTicks;
  m_root->frameTicks += missing;
  m_root->record.frameTicks += missing;
}

void CProfileManager::EndFrameTotals() {
  const RunningTotal runningTotal(m_frameCounter, m_valuableFrames);
  m_sectionsFrameTicks = m_overhead;
  m_sections = m_sectionsClosing;
  m_sectionsTotalTicks = runningTotal.Update(m_sectionsTotalTicks, m_sectionsFrameTicks);
  m_frameTicks = m_clock.ReadTicks() - m_frameStartTicks;
  m_frameTime = m_clock.ReadMilliseconds() - m_frameStartTime;
  if (m_resetFrame) {
    m_sectionsTotalTicks = m_sectionsFrameTicks;
    m_totalTicks = m_frameTicks;
    m_totalTime = m_frameTime;
    m_frameCounter = 1;
    m_resetTime = m_clock.ReadMilliseconds();
    m_resetFrame = false;
    m_resetRequested = false;
  } else {
    m_totalTicks = runningTotal.Update(m_totalTicks, m_frameTicks);
    m_totalTime = static_cast<ULong>(runningTotal.Update(m_totalTime, m_frameTime));
  }
}

// ---- linear records ----

void CProfileManager::LinearNodesStartFrame() {
  for (Profiler::NodeData& record : m_linearRecords) FrameCounts::StartFrame(record, m_resetFrame);
}

void CProfileManager::LinearNodesEndFrame() {
  const RunningTotal runningTotal(m_frameCounter, m_valuableFrames);
  for (Profiler::NodeData& record : m_linearRecords) FrameCounts::EndFrame(record, runningTotal);
}

// Each record keeps only its own time: what its sections' children took is taken off.
void CProfileManager::LinearNodesNormalization(CProfileNode* node) {
  Profiler::NodeData& record = node->record;
  for (CProfileNode* child = node->firstChild; child != nullptr; child = child->nextSibling) {
    LinearNodesNormalization(child);
    if (record.lastFrameTicks == 0 || record.lastTotalTicks == 0) continue;
    record.lastFrameTicks = Without(record.lastFrameTicks, child->lastFrameTicks);
    record.lastTotalTicks = Without(record.lastTotalTicks, child->lastTotalTicks);
  }
}

// The costliest records lead, by their running totals.
void CProfileManager::RankLinearNodes() {
  const std::size_t ranked = std::min<std::size_t>(std::max<Long>(m_linearNodes, 0), m_linearVector.size());
  std::partial_sort(m_linearVector.begin(), m_linearVector.begin() + static_cast<std::ptrdiff_t>(ranked),
                    m_linearVector.end(), [](const Profiler::NodeData* a, const Profiler::NodeData* b) {
                      return a->lastTotalTicks > b->lastTotalTicks;
                    });
}

// ---- results ----

ULong CProfileManager::GetValuableFrames() { return RunningTotal::ValuableFrames(m_valuableFrames); }

ULong CProfileManager::GetFrameCountSinceReset() { return m_frameCounter - 1; }

ULong CProfileManager::GetFrameTime() { return m_frameTime; }

ULong CProfileManager::GetTotalTime() { return m_totalTime; }

UInt64 CProfileManager::GetFrameTicks() { return m_frameTicks; }

UInt64 CProfileManager::GetTotalTicks() { return m_totalTicks; }

ULong CProfileManager::GetProfileSections() { return m_sections; }

UInt64 CProfileManager::GetProfileSectionsFrameTicks() { return m_sectionsFrameTicks; }

UInt64 CProfileManager::GetProfileSectionsTotalTicks() { return m_sectionsTotalTicks; }

ULong CProfileManager::GetTimeSinceReset() { return m_clock.ReadMilliseconds() - m_resetTime; }

CProfileIterator* CProfileManager::GetIterator() {
  if (m_root == nullptr) Raise("The profiler has no sections: call Init first");
  return new CProfileIterator(m_root);
}

CLinearIterator* CProfileManager::GetLinearIterator() { return new CLinearIterator(&m_linearVector); }

void CProfileManager::ReleaseIterator(CProfileIterator* iterator) { delete iterator; }

void CProfileManager::ReleaseLinearIterator(CLinearIterator* iterator) { delete iterator; }

}  // namespace Varnoth::Core
