#pragma once
// A console reporter that also keeps each run's real time by the run's name, so that a benchmark
// can print ratios of paired runs once all have run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace GarmentBenchmarks {

class CTimesReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

protected:
  // The time of `mine` over that of `theirs`; false when either did not run or took no time.
  bool Ratio(const std::string& mine, const std::string& theirs, double& ratio) const {
    const auto first = m_times.find(mine);
    const auto second = m_times.find(theirs);
    if (first == m_times.end() || second == m_times.end() || !(second->second > 0)) return false;
    ratio = first->second / second->second;
    return true;
  }

private:
  std::map<std::string, double> m_times;
};

}  // namespace GarmentBenchmarks
