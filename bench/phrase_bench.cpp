// Benchmarks of the phrase file's readers as the program runs them: the run time's line
// input, the counter and the picker, each run reading the file anew from its first line;
// and, on the same files and in the same run, `wc -l` and `grep -c '^\*'` started as
// processes, to set the figures beside.
//
//   vz_bench_<build> --data=FOLDER [benchmark options]
//
// FOLDER holds one folder per phrase file, each standing for drive D:
// (<name>/vavize/vavize.txt), as bench/run makes them.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench_window.h"
#include "file_input.h"
#include "phrase_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string dataFolder;

std::string folderOf(const std::string& name) { return (fs::path(dataFolder) / name).string(); }
std::string fileOf(const std::string& name) {
  return (fs::path(folderOf(name)) / "vavize" / "vavize.txt").string();
}

void countBytes(benchmark::State& state, const std::string& name) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(fileOf(name))));
}

// Every line of the file through the run time's line input, as the counter reads them.
void readLines(benchmark::State& state, const std::string& name) {
  bench::usePhraseFileIn(folderOf(name));
  std::size_t lines = 0;
  for (auto _ : state) {
    const rt::Integer file = rt::freeFile();
    rt::openForInput(phrases::kPhraseFilePath, file);
    lines = 0;
    while (!rt::endOfFile(file)) {
      benchmark::DoNotOptimize(rt::lineInput(file).bytes().data());
      ++lines;
    }
    rt::closeFile(file);
  }
  state.counters["lines"] = static_cast<double>(lines);
  countBytes(state, name);
}

void count(benchmark::State& state, const std::string& name) {
  bench::usePhraseFileIn(folderOf(name));
  for (auto _ : state) {
    if (!bench::countOnce()) {
      state.SkipWithError("the counter reported an error");
      break;
    }
  }
  countBytes(state, name);
}

void pick(benchmark::State& state, const std::string& name, float r) {
  bench::usePhraseFileIn(folderOf(name));
  bench::drawWith(r);
  bench::BenchWindow window;
  for (auto _ : state) {
    if (!bench::pickOnce(window)) {
      state.SkipWithError("the picker reported an error");
      break;
    }
  }
  state.counters["lines_shown"] = static_cast<double>(window.lstfrase.items().size());
}

// A program run to its end, its output to a file: grep stops at its first match when the
// output is /dev/null.
void runTool(benchmark::State& state, const std::vector<std::string>& command) {
  const std::string output = (fs::path(dataFolder) / "tool-output.txt").string();
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // grep -c exits 1 when it counts nothing, which is no failure here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

void add(const std::string& name, void (*run)(benchmark::State&, const std::string&),
         const std::string& file) {
  benchmark::RegisterBenchmark((name + "/" + file).c_str(), run, file)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

void addPick(const std::string& file, const char* which, float r) {
  benchmark::RegisterBenchmark(("pick_" + std::string(which) + "/" + file).c_str(), pick, file, r)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

void addTool(const std::string& name, const std::vector<std::string>& command) {
  benchmark::RegisterBenchmark(name.c_str(), runTool, command)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data=", 7) == 0) dataFolder = fs::absolute(argv[i] + 7).string();
  }
  if (dataFolder.empty() || !fs::exists(fileOf("entries"))) {
    std::cerr << "usage: " << argv[0] << " --data=FOLDER [benchmark options]\n"
              << "FOLDER/<name>/vavize/vavize.txt for entries, long-200m, short-200m (bench/run makes them)\n";
    return 2;
  }
  ::setenv("LC_ALL", "C", 1);  // the tools at their fastest
  bench::catchBoxesAndEnd();

  const std::vector<std::string> files = {"entries", "long-200m", "short-200m"};
  for (const std::string& file : files) {
    add("read_lines", readLines, file);
    add("count", count, file);
  }
  addPick("entries", "first", bench::kDrawFirst);
  addPick("entries", "middle", bench::kDrawMiddle);
  addPick("entries", "last", bench::kDrawLast);
  addPick("long-200m", "last", bench::kDrawLast);
  addPick("short-200m", "last", bench::kDrawLast);
  for (const std::string& file : files) {
    addTool("wc_l/" + file, {"wc", "-l", fileOf(file)});
    addTool("grep_c/" + file, {"grep", "-c", "^\\*", fileOf(file)});
  }
  addTool("wc_l/empty", {"wc", "-l", "/dev/null"});

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
