// Wall time of `nuvek-ui render` on the sample workspace's form, from starting the process
// to the PNG written (the process has ended), against `nuvek-ui dump` of the same file in
// the same iteration: "dump_ms" is the reference's time (a process start and a read of the
// file), "dump_ratio" the render's time over it.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kWorkspace = NUVEK_SOURCE_DIR "/examples/workspace";

// Runs the tool with Args, its output thrown away; false unless it ends with exit code 0.
bool RunTool(const std::vector<std::string>& Args) {
  std::vector<char*> argv;
  std::string tool = NUVEK_UI_TOOL;
  argv.push_back(tool.data());
  std::vector<std::string> copy = Args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double TimeMs(const std::vector<std::string>& Args, bool& Ok) {
  const auto start = std::chrono::steady_clock::now();
  Ok = RunTool(Args) && Ok;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_RenderSample(benchmark::State& State) {
  const std::string out = (std::filesystem::temp_directory_path() / ("nuvek-bench-" + std::to_string(getpid()) + ".png")).string();
  const std::string sample = kWorkspace + "/config/ui/sample.ui";
  const std::vector<std::string> render = {"render", sample, "--workdir", kWorkspace, "-o", out};
  const std::vector<std::string> dump = {"dump", sample};
  bool ok = true;
  double renderMs = 0, dumpMs = 0;
  for (auto _ : State) {
    const double ms = TimeMs(render, ok);
    renderMs += ms;
    dumpMs += TimeMs(dump, ok);
    State.SetIterationTime(ms / 1000.0);
  }
  std::remove(out.c_str());
  if (!ok) State.SkipWithError("nuvek-ui failed");
  const double n = double(State.iterations());
  State.counters["dump_ms"] = dumpMs / n;
  State.counters["dump_ratio"] = renderMs / dumpMs;
}
BENCHMARK(BM_RenderSample)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
