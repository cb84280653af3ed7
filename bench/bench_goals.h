// The goals of a benchmark program and the main that reports them: after
// the runs, each goal prints on one line with its figure and its bound,
// marked MISSED when the figure lies beyond it, so that one run of every
// benchmark shows every miss. The figures are those of this run (with
// --benchmark_repetitions, the medians).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Each run's wall time per iteration and its counters, by the run's name
// without its iteration count ("BM_ScanFiles/1", "BM_ComputerDay").
class benchResults {
 public:
  static constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();

  // Seconds per iteration; kNotMeasured when the run did not take place.
  double Seconds(const std::string& run) const {
    const auto found = runs_.find(run);
    return found == runs_.end() ? kNotMeasured : found->second.seconds;
  }
  double Milliseconds(const std::string& run) const { return Seconds(run) * 1e3; }
  double Microseconds(const std::string& run) const { return Seconds(run) * 1e6; }
  // A counter the run set; kNotMeasured when it has none of that name.
  double Counter(const std::string& run, const std::string& counter) const {
    const auto found = runs_.find(run);
    if (found == runs_.end()) return kNotMeasured;
    const auto value = found->second.counters.find(counter);
    return value == found->second.counters.end() ? kNotMeasured : value->second;
  }

  // A run as the library reports it: an iteration run stands until the
  // median of its repetitions arrives; other statistics and failed runs
  // are left out.
  void Take(const benchmark::BenchmarkReporter::Run& run) {
    if (run.error_occurred) return;
    const bool median = run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate;
    if (median && run.aggregate_name != "median") return;
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    measured& kept = runs_[name];
    if (kept.median && !median) return;
    kept.median = median;
    kept.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    kept.counters.clear();
    for (const auto& [counter, value] : run.counters) kept.counters[counter] = value.value;
  }

 private:
  struct measured {
    double seconds = kNotMeasured;
    std::map<std::string, double> counters;
    bool median = false;
  };
  std::map<std::string, measured> runs_;
};

// Two pieces of work timed in turn, each on its own, their order swapped
// every iteration: the first's median time as a multiple of the second's,
// set as the run's counter. Run one after the other, a pair's two runs
// meet whatever load the machine has at the time, and on a busy machine
// that swings their ratio more than the code does; taken in turn, both
// meet the same load and the same caches, and the medians pass over the
// times that another program's time slice interrupted.
template <typename First, typename Second>
void TimeInTurn(benchmark::State& state, const char* counter, First first, Second second) {
  using clock = std::chrono::steady_clock;
  std::vector<double> times[2];
  auto timed = [&](int which, auto& work) {
    const clock::time_point start = clock::now();
    work();
    benchmark::ClobberMemory();
    times[which].push_back(std::chrono::duration<double>(clock::now() - start).count());
  };
  bool firstFirst = true;
  for (auto _ : state) {
    if (firstFirst) timed(0, first), timed(1, second);
    else timed(1, second), timed(0, first);
    firstFirst = !firstFirst;
  }
  auto median = [](std::vector<double>& values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
  };
  if (times[0].empty()) return;
  state.counters[counter] = median(times[0]) / median(times[1]);
}

// A figure and the most it may be; a figure of kNotMeasured was not
// measured in this run (its benchmark filtered out or skipped).
struct benchFigure {
  double value = benchResults::kNotMeasured;
  double limit = 0;
};

struct benchGoal {
  std::string what;
  // What the figure counts: "ms", "x a memcpy of the frame".
  std::string unit;
  std::function<benchFigure(const benchResults&)> figure;
};

// The run's time as a multiple of the reference run's time.
inline benchGoal TimeRatioGoal(std::string what, std::string run, std::string reference, std::string referenceWords,
                               double limit) {
  return {std::move(what), "x " + std::move(referenceWords),
          [run = std::move(run), reference = std::move(reference), limit](const benchResults& results) {
            return benchFigure{results.Seconds(run) / results.Seconds(reference), limit};
          }};
}

// The run's time per iteration in milliseconds.
inline benchGoal MillisecondsGoal(std::string what, std::string run, double limit) {
  return {std::move(what), "ms", [run = std::move(run), limit](const benchResults& results) {
            return benchFigure{results.Milliseconds(run), limit};
          }};
}

// A figure the run measures itself and reports as a counter.
inline benchGoal CounterGoal(std::string what, std::string run, std::string counter, std::string unit, double limit) {
  return {std::move(what), std::move(unit),
          [run = std::move(run), counter = std::move(counter), limit](const benchResults& results) {
            return benchFigure{results.Counter(run, counter), limit};
          }};
}

// The run's time per iteration in the unit ("ms" or "us") against a bound
// the run works out from a reference of its own and reports as a counter.
inline benchGoal TimeWithinCounterGoal(std::string what, std::string run, std::string boundCounter, std::string unit) {
  const double scale = unit == "ms" ? 1e3 : 1e6;
  return {std::move(what), std::move(unit),
          [run = std::move(run), boundCounter = std::move(boundCounter), scale](const benchResults& results) {
            return benchFigure{results.Seconds(run) * scale, results.Counter(run, boundCounter)};
          }};
}

// Keeps every run for the goals while the console shows them as usual.
class goalReporter : public benchmark::ConsoleReporter {
 public:
  benchResults results;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) results.Take(run);
    ConsoleReporter::ReportRuns(runs);
  }
};

// A figure with the digits that tell: 16.45, 1234, 0.00321; a bound as
// short as it is: 15, 1.2, 173.2.
inline std::string FigureText(double value) {
  char text[32];
  const double size = std::fabs(value);
  std::snprintf(text, sizeof text, size >= 1000 ? "%.0f" : size >= 0.01 ? "%.2f" : "%.3g", value);
  return text;
}
inline std::string BoundText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// Whether a figure meets its bound, at the precision the figure is printed
// with: a blit measured at 1.004 times a memcpy shows as 1.00 and meets a
// bound of 1, rather than printing "1.00 (goal <= 1) MISSED".
inline bool FigureMeets(double value, double limit) { return std::strtod(FigureText(value).c_str(), nullptr) <= limit; }

// One line a goal: "what: figure unit (goal <= limit)", with MISSED when
// the figure, as printed, is above the limit. The number of goals missed.
inline int PrintGoals(const std::vector<benchGoal>& goals, const benchResults& results) {
  if (goals.empty()) return 0;
  int missed = 0;
  std::printf("\nGoals:\n");
  for (const benchGoal& goal : goals) {
    const benchFigure figure = goal.figure(results);
    if (std::isnan(figure.value) || std::isnan(figure.limit)) {
      std::printf("  %s: not measured in this run\n", goal.what.c_str());
      continue;
    }
    const bool met = FigureMeets(figure.value, figure.limit);
    missed += met ? 0 : 1;
    std::printf("  %s: %s %s (goal <= %s)%s\n", goal.what.c_str(), FigureText(figure.value).c_str(),
                goal.unit.c_str(), BoundText(figure.limit).c_str(), met ? "" : "  MISSED");
  }
  return missed;
}

// The main of a benchmark program with goals: every benchmark run, then
// the notes (figures reported without a goal), then the goals.
inline int RunBenchmarksWithGoals(int argc, char** argv, const std::vector<benchGoal>& goals,
                                  const std::function<void(const benchResults&)>& notes = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  goalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (notes) notes(reporter.results);
  PrintGoals(goals, reporter.results);
  benchmark::Shutdown();
  return 0;
}
