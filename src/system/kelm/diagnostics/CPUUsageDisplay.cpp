/*
 * Turns the published CPU shares into lines of text. Init resets the timing and creates the screen
 * text; Exec, called each frame, lets a pass through once a second and then runs Sample before
 * Draw. Sample merges the shares into the statistics kept per process id and rebuilds the list of
 * current records, which is all that Draw reads. When no shares are published, that list stays as
 * it was.
 */
#include "diagnostics/CPUUsageDisplay.h"

#include <algorithm>
#include <cstdlib>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IKelm.h"
#include "Kernel.h"

namespace Varnoth::Kelm {
namespace {

constexpr const char* kUsageDomain = "Kelm.ProcCPUUsage";
constexpr ULong kSamplePeriodMs = 1000;
constexpr float kLinesPerScreen = 35.0f;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// Answers null when the key is not published, so callers have to check before use.
template <class T>
T* Published(const char* key) {
  if (!Config().ExistProperty(key)) return nullptr;
  return static_cast<T*>(Config().GetProperty(key).GetInterface(T::iid));
}

}  // namespace

CCPUUsageDisplay::CRecord::CRecord(Long processId, float value)
    : id(processId), last(value), maximum(value), minimum(value), average(value), count(1) {
  history[0] = value;
  // Slot 0 holds the first value, so the next one goes to slot 1.
  historyIndex = 1;
}

void CCPUUsageDisplay::CRecord::AddSample(float value) {
  last = value;
  maximum = std::max(maximum, value);
  minimum = std::min(minimum, value);
  // The old average is weighted by the samples behind it, so this must come before the count goes
  // up: an average of 10 over 2 samples and a new 40 give (40 + 20) / 3 = 20.
  average = (value + average * static_cast<float>(count)) / static_cast<float>(count + 1);
  ++count;
  // The history is a ring: after 1024 samples the index wraps to slot 0 and the oldest value is
  // overwritten.
  history[static_cast<std::size_t>(historyIndex) % history.size()] = value;
  ++historyIndex;
}

void CCPUUsageDisplay::Init(const CKelmExecutionContext&) {
  m_lastSampleMs = ~ULong{0};
  m_samples = 0;
  m_renderSystem = Published<Render::IRenderSystem>("RenderSystem.renderSystem");
  m_screenText = AutoPtr<IScreenText>(Core::CKernel::GetInstance().CreateObject(kScreenTextClass));
  if (m_screenText == nullptr) Raise("The screen text (class 50000) does not answer its interface");
  m_screenText->Clear();
}

// Keeps running every frame; samples and draws once a second.
CBaseKelmProcess::ExecAction CCPUUsageDisplay::Exec(const CKelmExecutionContext& context) {
  if (context.uiTimeMs - m_lastSampleMs < kSamplePeriodMs) return eKeepRunning;
  // All bits set marks that no pass has happened yet. It must be tested before the stamp is
  // overwritten; the first pass only sets the starting time, and sampling begins a second later.
  const bool first = m_lastSampleMs == ~ULong{0};
  m_lastSampleMs = context.uiTimeMs;
  if (first) return eKeepRunning;
  Sample();
  Draw();
  return eKeepRunning;
}

void CCPUUsageDisplay::Sample() {
  Core::CPropertyDomain* usage = Config().FindSubDomain(kUsageDomain);
  if (usage == nullptr) return;  // this second is skipped; the last lines are drawn again
  // The low ten bits are all ones at sample 1023, then 2047 and so on, so the statistics start
  // afresh every 1024 samples. This also drops processes that have ended.
  if ((++m_samples & 0x3FF) == 0x3FF) m_statistics.clear();
  m_current.clear();
  for (auto entry = usage->GetPropertyIterator(); !entry.End(); entry.Next()) {
    Long id = std::atoi(entry.GetKey());
    // A share that is not stored as a float counts as 0.
    float value = entry.GetValue()->GetType() == typeid(float) ? entry.GetValue()->template GetValue<float>() : 0.0f;
    auto known = m_statistics.find(id);
    CRecord record = known == m_statistics.end() ? CRecord(id, value) : known->second;
    if (known != m_statistics.end()) record.AddSample(value);
    m_current.push_back(record);
    m_statistics[id] = record;
  }
  auto* kelm = Published<IKelm>("Kelm.kelm");
  // Names are filled in only on the current copies, after the statistics were stored, so records
  // from GetStatistics carry no name.
  for (CRecord& record : m_current) {
    if (record.id == -1) {
      record.name = "#Internal";
      record.running = true;
    } else if (kelm != nullptr) {
      kelm->GetProcessName(record.id, record.name, record.running);
    }
  }
}

std::string CCPUUsageDisplay::LineOf(const CRecord& record) {
  return Format("%s (%dh) %3.3fi %3.3fa %3.3fM %3.3fm", record.name.c_str(), record.id, record.last, record.average,
                record.maximum, record.minimum);
}

ULong CCPUUsageDisplay::ColourOf(float cpu) {
  float clamped = std::clamp(cpu, 0.0f, 100.0f);
  // Only the blue byte varies: 50% gives 127, hence 0xFFFFFF7F. Clamping keeps the sum within that
  // byte.
  return 0xFFFFFF00u | static_cast<ULong>(2.55f * clamped);
}

void CCPUUsageDisplay::Draw() {
  m_screenText->Clear();
  for (std::size_t i = 1; i <= m_current.size(); ++i) {
    const CRecord& record = m_current[i - 1];
    // Lines step down from the top by 1/35: the first sits at about 0.971, the 35th at 0.
    m_screenText->AddLine(0.0f, 1.0f - static_cast<float>(i) / kLinesPerScreen, ColourOf(record.last), LineOf(record).c_str());
  }
}

}  // namespace Varnoth::Kelm
