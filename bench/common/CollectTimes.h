#pragma once
// A console reporter that also keeps each benchmark's time per iteration (ns), so a bench's main
// can print the BENCH lines the bench scripts read after Google Benchmark's own table.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class CollectTimes : public benchmark::ConsoleReporter {
 public:
  CollectTimes() : ConsoleReporter(OO_Tabular) {}  // no colour codes: the figure lines must start the line
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace bench
