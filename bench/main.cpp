// The benchmarks' own main: Google Benchmark's usual output, then the game's performance goals
// as a table, each figure measured in this run beside its target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// A goal: the figure is a benchmark's time per iteration (in milliseconds) or one of its counters.
struct Goal {
    const char* what;
    // Matched against the run's function name, so it holds no argument or option suffix; a name
    // that matches nothing silently drops its row.
    const char* benchmark;
    const char* counter;  // none: the real time per iteration, in ms
    const char* unit;
    // Under is strict: exactly 300 misses a target of 300. A target of 0 needs AtMost, since no
    // count is below 0.
    enum class Bound { Under, AtMost, AtLeast } bound;
    double target;
};

constexpr Goal kGoals[] = {
    {"heaviest battle frame, headless (boss stage)", "BM_BossStageFrame", nullptr, "ms", Goal::Bound::AtMost, 0.3},
    {"  its heap allocations per steady frame", "BM_BossStageFrame", "steady_allocs_per_frame", "", Goal::Bound::AtMost, 0},
    {"major stage 1 played by a scenario", "BM_MajorStageScenario", "x_real_time", "x real time", Goal::Bound::AtLeast, 200},
    {"process start to the first frame drawn", "BM_StartToFirstFrame", nullptr, "ms", Goal::Bound::Under, 300},
    {"lobby -> battle scene load", "BM_LobbyToBattleLoad", nullptr, "ms", Goal::Bound::Under, 100},
    {"battle -> lobby scene load", "BM_BattleToLobbyLoad", nullptr, "ms", Goal::Bound::Under, 100},
    {"battle frame drawn by the software renderer, 540x960", "BM_SoftwareDrawnBattleFrame", nullptr, "ms", Goal::Bound::AtMost, 8},
    {"peak resident memory over a full run", "BM_MajorStageScenario", "peak_rss_mb", "MB", Goal::Bound::Under, 150},
};

// The console output as usual, and each benchmark's last run kept for the table.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as the mean are left out, and so are failed runs. The key holds no
        // arguments, so variants of one benchmark overwrite each other, as repetitions do.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) m_Runs[run.run_name.function_name] = run;
    }

    void PrintGoals() const {
        bool any = false;
        // A filter may have left out every benchmark that has a goal; then not even the heading is
        // printed.
        for (const Goal& goal : kGoals) any = any || m_Runs.count(goal.benchmark);
        if (!any) return;
        std::printf("\nPerformance goals (this run)\n");
        std::printf("%-56s %14s %16s  %s\n", "what", "measured", "target", "");
        for (const Goal& goal : kGoals) {
            auto found = m_Runs.find(goal.benchmark);
            if (found == m_Runs.end()) continue;
            const Run& run = found->second;
            double figure = 0;
            if (goal.counter) {
                auto counter = run.counters.find(goal.counter);
                // A run without the named counter gets no row rather than a zero, which an AtMost
                // goal would count as met.
                if (counter == run.counters.end()) continue;
                figure = counter->second.value;
            } else {
                // The adjusted time is in the benchmark's own unit, and dividing by units per
                // second gives seconds. For 250 us: 250 / 1e6 * 1e3 = 0.25 ms.
                figure = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            }
            // The unrounded figure decides: 0.3004 prints as 0.3 yet misses a target of at most
            // 0.3.
            bool met = goal.bound == Goal::Bound::Under    ? figure < goal.target
                       : goal.bound == Goal::Bound::AtMost ? figure <= goal.target
                                                           : figure >= goal.target;
            const char* sign = goal.bound == Goal::Bound::Under ? "<" : goal.bound == Goal::Bound::AtMost ? "<=" : ">=";
            char measured[32], target[48];
            std::snprintf(measured, sizeof measured, "%.3g %s", figure, goal.unit);
            std::snprintf(target, sizeof target, "%s %g %s", sign, goal.target, goal.unit);
            std::printf("%-56s %14s %16s  %s\n", goal.what, measured, target, met ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, Run> m_Runs;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken the flags it knows out of argv, so anything left over ends the program
    // before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Reads the runs the reporter kept, so it must follow them. A missed goal shows only in the
    // table; the exit code stays 0.
    reporter.PrintGoals();
    benchmark::Shutdown();
    return 0;
}
