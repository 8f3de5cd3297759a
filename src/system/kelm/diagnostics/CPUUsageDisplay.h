#pragma once
// The processes' CPU use on screen, a process that any library may add: once a second it samples
// what the process manager publishes under "Kelm.ProcCPUUsage", keeps statistics per process and
// writes one line per process to a screen text.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Kelm/BaseKelmProcess.h"
#include "Render/IRenderSystem.h"
#include "Render/IScreenText.h"

namespace Varnoth::Kelm {

class CCPUUsageDisplay : public CBaseKelmProcess {
public:
  static constexpr ULong implID = 4000;
  static constexpr const char* category = "None";
  static constexpr const char* className = "CCPUUsageDisplay";
  static constexpr ULong kScreenTextClass = 50000;

  struct CRecord {
    Long id = 0;  // -1: the process manager's own share
    float last = 0, maximum = 0, minimum = 0, average = 0;
    ULong count = 0;
    std::string name;
    bool running = false;
    std::array<float, 1024> history{};
    Long historyIndex = 0;

    CRecord() = default;
    CRecord(Long processId, float value);
    void AddSample(float value);
  };

  const char* GetName() override { return "CCPUUsageDisplay"; }
  ULong GetImplID() override { return implID; }

  void Init(const CKelmExecutionContext& context) override;
  ExecAction Exec(const CKelmExecutionContext& context) override;

  const std::map<Long, CRecord>& GetStatistics() const { return m_statistics; }
  // The text of a record's line.
  static std::string LineOf(const CRecord& record);
  // 0xAARRGGBB: yellow at no use, whiter as the use grows to 100%.
  static ULong ColourOf(float cpu);

private:
  void Sample();
  void Draw();

  Render::IRenderSystem* m_renderSystem = nullptr;
  AutoPtr<IScreenText> m_screenText;
  ULong m_lastSampleMs = ~ULong{0};
  ULong m_samples = 0;
  std::vector<CRecord> m_current;
  std::map<Long, CRecord> m_statistics;
};

}  // namespace Varnoth::Kelm
