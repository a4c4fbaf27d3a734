// Every phase of a run, and the whole run without the sort command, on the in-memory platform,
// over the generated node lists of 125 to 1000 lines; Complexity() fits how each cost grows.
//
// Each phase is timed alone: its inputs are made once per shape and size by running the phases
// before it, and every iteration starts from fresh copies of them that are built, and later
// destroyed, while the timers are paused, so neither the copies nor the teardown are counted.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/node_list_generator.h"
#include "driver/run.h"
#include "nodelist/node_dump.h"
#include "nodelist/node_table.h"
#include "nodelist/reader.h"
#include "platform/testing/create_for_writing.h"
#include "platform/testing/memory_platform.h"
#include "routes/memory_sort.h"
#include "routes/route_files.h"
#include "routes/route_keys.h"
#include "routes/tracing.h"
#include "routes/transformation.h"
#include "tree/drawing.h"
#include "tree/output.h"

namespace net_tree::bench {

namespace {

const std::string kNodeListName = "bbslist.net";
const std::string kTreeFileName = "net_tree.txt";
const std::string kSortedRouteFileName(kSortedRouteFile);

/// The state one timed phase starts from: an in-memory platform, its open files, a node table,
/// tree lines.
struct Fresh : MemoryPlatform {
  /// The sort command's stand-in. Without sorted keys it does nothing (for the phases that do
  /// not sort); with them it leaves them as the sorted route file, so that the route key phase,
  /// with its check of the result, and the whole run are timed without the sort.
  explicit Fresh(const std::string* sorted_keys = nullptr) {
    commands.Define(kSortCommand, [this, sorted_keys] {
      if (sorted_keys != nullptr) file_system.files[kSortedRouteFileName] = *sorted_keys;
      return 0;
    });
  }

  void OpenTreeFile() {
    tree_file.emplace(CreateForWriting(files, kTreeFileName, Site::kCreateTreeFile));
  }
  void PutNodeList(const std::string& text) {
    file_system.files[kNodeListName] = text;
    node_list.emplace(files.OpenForReading(kNodeListName, Site::kOpenNodeList));
  }
  RunOutput Output() { return {console, *tree_file}; }

  std::optional<InputFile> node_list;
  std::optional<OutputFile> tree_file;
  std::optional<NodeTable> table;         // made only for the phases that use one
  std::optional<SortedRouteFile> sorted;  // the checked sort result, for the transformation
  PackedLines lines;
  TreeModel tree;
};

/// What each phase gets handed in a real run, made once per shape and size.
struct PhaseInputs {
  GeneratedNodeList list;
  NodeTable read_table;
  NodeTable pruned_table;
  std::string sorted_keys;                // the sorted route file
  std::optional<SortedRouteFile> sorted;  // the file as the check gives it
  TreeModel tree;
  PackedLines raw_lines;
  PackedLines drawn_lines;
};

/// A sort result of its own, its keys viewing its own bytes, as the transformation lets go of it.
SortedRouteFile CopyOf(const SortedRouteFile& sorted) {
  const std::string_view text = sorted.bytes.text();
  auto bytes = std::make_unique_for_overwrite<char[]>(text.size());
  std::copy(text.begin(), text.end(), bytes.get());
  SortedRouteFile copy{FileBytes(std::move(bytes), text.size()), {}};
  const char* const start = copy.bytes.text().data();
  copy.keys.reserve(sorted.keys.size());
  for (const std::string_view key : sorted.keys) {
    copy.keys.emplace_back(start + (key.data() - text.data()), key.size());
  }
  return copy;
}

std::int16_t DeepestLevel(const NodeTable& table) {
  std::int16_t deepest = 0;
  for (std::int16_t i = 1; i <= table.count(); ++i) deepest = std::max(deepest, table.at(i).level);
  return deepest;
}

void Expect(bool holds, const char* what) {
  if (!holds) throw std::logic_error(what);
}

/// The generated list must give what its generator planned, and the whole run with the sort
/// stand-in must write the same tree file as with the in-memory sort.
void CheckInputs(const PhaseInputs& inputs) {
  Expect(inputs.read_table.count() == inputs.list.accepted_entries, "accepted entries differ");
  Expect(inputs.pruned_table.count() == inputs.list.routed_entries, "routed entries differ");
  Expect(DeepestLevel(inputs.pruned_table) == inputs.list.deepest_level, "deepest level differs");
  MemoryPlatform sorting;
  DefineMemorySort(sorting);
  sorting.file_system.files[kNodeListName] = inputs.list.text;
  Expect(RunNetTree(sorting.platform) == 0, "the run with the in-memory sort failed");
  Fresh standing_in(&inputs.sorted_keys);
  standing_in.file_system.files[kNodeListName] = inputs.list.text;
  Expect(RunNetTree(standing_in.platform) == 0, "the run with the sort stand-in failed");
  Expect(sorting.file_system.files.at(kTreeFileName) ==
             standing_in.file_system.files.at(kTreeFileName),
         "the sort stand-in changes the tree file");
}

/// Runs the phases in the order of a real run, with the in-memory sort, and keeps their inputs.
std::unique_ptr<PhaseInputs> Prepare(Shape shape, int line_count) {
  auto inputs = std::make_unique<PhaseInputs>();
  inputs->list = GenerateNodeList(shape, line_count);
  MemoryPlatform memory;
  DefineMemorySort(memory);
  memory.file_system.files[kNodeListName] = inputs->list.text;
  InputFile node_list = memory.files.OpenForReading(kNodeListName, Site::kOpenNodeList);
  OutputFile tree_file = CreateForWriting(memory.files, kTreeFileName, Site::kCreateTreeFile);
  RunOutput output{memory.console, tree_file};
  ReadNodeList(node_list, output, inputs->read_table, Keep::kCountsOnly);
  node_list.Close(Site::kCloseNodeList);
  inputs->pruned_table = inputs->read_table;
  TraceAndPruneRoutes(output, inputs->pruned_table);
  RouteKeySort sort = WriteRouteKeysAndStartSort(memory.platform, tree_file, inputs->pruned_table);
  inputs->sorted.emplace(sort.Finish(memory.files));
  inputs->sorted_keys = memory.file_system.files.at(kSortedRouteFileName);
  LoadedTree loaded =
      TransformAndLoadRoutes(memory.files, CopyOf(*inputs->sorted), inputs->pruned_table);
  inputs->tree = std::move(loaded.tree);
  inputs->raw_lines = std::move(loaded.lines);
  inputs->drawn_lines = inputs->raw_lines;
  DrawTree(inputs->drawn_lines);
  CheckInputs(*inputs);
  return inputs;
}

const PhaseInputs& InputsFor(Shape shape, int line_count) {
  static std::map<std::pair<Shape, int>, std::unique_ptr<PhaseInputs>> made;
  std::unique_ptr<PhaseInputs>& inputs = made[{shape, line_count}];
  if (!inputs) inputs = Prepare(shape, line_count);
  return *inputs;
}

/// Builds the starting state of one iteration from the phase's inputs, outside the timing.
using Setup = std::unique_ptr<Fresh> (*)(const PhaseInputs&);
/// The timed phase.
using Phase = void (*)(Fresh&);

struct PhaseBenchmark {
  const char* name;
  Setup setup;
  Phase phase;
};

std::unique_ptr<Fresh> ReadingSetup(const PhaseInputs& inputs) {
  auto fresh = std::make_unique<Fresh>();
  fresh->table.emplace();
  fresh->PutNodeList(inputs.list.text);
  fresh->OpenTreeFile();
  return fresh;
}

std::unique_ptr<Fresh> TracingSetup(const PhaseInputs& inputs) {
  auto fresh = std::make_unique<Fresh>();
  fresh->OpenTreeFile();
  fresh->table.emplace(inputs.read_table);
  return fresh;
}

std::unique_ptr<Fresh> PrunedTableSetup(const PhaseInputs& inputs) {
  auto fresh = std::make_unique<Fresh>();
  fresh->OpenTreeFile();
  fresh->table.emplace(inputs.pruned_table);
  return fresh;
}

std::unique_ptr<Fresh> RouteKeySetup(const PhaseInputs& inputs) {
  auto fresh = std::make_unique<Fresh>(&inputs.sorted_keys);
  fresh->OpenTreeFile();
  fresh->table.emplace(inputs.pruned_table);
  return fresh;
}

std::unique_ptr<Fresh> TransformationSetup(const PhaseInputs& inputs) {
  auto fresh = std::make_unique<Fresh>();
  fresh->file_system.files[kSortedRouteFileName] = inputs.sorted_keys;
  fresh->sorted.emplace(CopyOf(*inputs.sorted));
  fresh->table.emplace(inputs.pruned_table);
  return fresh;
}

std::unique_ptr<Fresh> DrawingSetup(const PhaseInputs& inputs) {
  auto fresh = std::make_unique<Fresh>();
  fresh->lines = inputs.raw_lines;
  return fresh;
}

std::unique_ptr<Fresh> OutputSetup(const PhaseInputs& inputs) {
  auto fresh = PrunedTableSetup(inputs);
  fresh->lines = inputs.drawn_lines;
  fresh->tree = inputs.tree;
  return fresh;
}

std::unique_ptr<Fresh> WholeRunSetup(const PhaseInputs& inputs) {
  auto fresh = std::make_unique<Fresh>(&inputs.sorted_keys);
  fresh->file_system.files[kNodeListName] = inputs.list.text;
  return fresh;
}

void ReadingPhase(Fresh& fresh) {
  RunOutput output = fresh.Output();
  ReadNodeList(*fresh.node_list, output, *fresh.table, Keep::kCountsOnly);
}
void TracingPhase(Fresh& fresh) {
  RunOutput output = fresh.Output();
  TraceAndPruneRoutes(output, *fresh.table);
}
void NodeDumpPhase(Fresh& fresh) { WriteNodeDump(fresh.files, *fresh.table); }
void RouteKeyPhase(Fresh& fresh) {
  WriteRouteKeysAndStartSort(fresh.platform, *fresh.tree_file, *fresh.table).Finish(fresh.files);
}
void TransformationPhase(Fresh& fresh) {
  fresh.tree = TransformAndLoadRoutes(fresh.files, std::move(*fresh.sorted), *fresh.table).tree;
}
void DrawingPhase(Fresh& fresh) { DrawTree(fresh.lines); }
void OutputPhase(Fresh& fresh) { WriteTree(fresh.Output(), fresh.lines, fresh.tree); }

void WholeRunPhase(Fresh& fresh) {
  if (RunNetTree(fresh.platform) != 0) throw std::logic_error("the whole run failed");
}

constexpr PhaseBenchmark kPhases[] = {
    {"ReadAndValidate", ReadingSetup, ReadingPhase},
    {"TraceAndPrune", TracingSetup, TracingPhase},
    {"NodeDump", PrunedTableSetup, NodeDumpPhase},
    {"RouteKeys", RouteKeySetup, RouteKeyPhase},
    {"Transform", TransformationSetup, TransformationPhase},
    {"Draw", DrawingSetup, DrawingPhase},
    {"Output", OutputSetup, OutputPhase},
    {"WholeRunWithoutSort", WholeRunSetup, WholeRunPhase},
};

using Clock = std::chrono::steady_clock;

/// Phases of a few microseconds run in batches, so that pausing the timers around the setup
/// (about a microsecond each time) does not swamp them: a batch takes at least kBatchTime.
constexpr std::chrono::microseconds kBatchTime{20};
constexpr int kMaxBatch = 32;

double SecondsOf(const PhaseBenchmark& phase, const PhaseInputs& inputs) {
  const std::unique_ptr<Fresh> fresh = phase.setup(inputs);
  const Clock::time_point start = Clock::now();
  phase.phase(*fresh);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// One batch size per phase and shape, from the fastest of a few runs on the smallest list, so
/// that the CPU times of one fit stay comparable.
int BatchSize(const PhaseBenchmark& phase, Shape shape) {
  static std::map<std::pair<std::string_view, Shape>, int> batch_sizes;
  const auto [known, is_new] = batch_sizes.try_emplace({phase.name, shape}, 1);
  if (!is_new) return known->second;
  const PhaseInputs& inputs = InputsFor(shape, kSizes.front());
  double fastest = SecondsOf(phase, inputs);
  for (int run = 0; run < 4; ++run) fastest = std::min(fastest, SecondsOf(phase, inputs));
  const double wanted = std::chrono::duration<double>(kBatchTime).count() / fastest;
  known->second = std::clamp(static_cast<int>(std::ceil(wanted)), 1, kMaxBatch);
  return known->second;
}

// The fresh states of a batch are made while the timers are paused, both of them: the
// complexity fit picks its curve by the CPU time, which must therefore leave the setup out as
// well. The times reported are those of a batch ("batch" phases); "phase_us" is one phase.
void TimePhase(benchmark::State& state, PhaseBenchmark phase, Shape shape) {
  const int line_count = static_cast<int>(state.range(0));
  const PhaseInputs& inputs = InputsFor(shape, line_count);
  const int batch_size = BatchSize(phase, shape);
  std::vector<std::unique_ptr<Fresh>> batch(static_cast<std::size_t>(batch_size));
  double phase_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Making the next states also destroys the ones before, under the same pause.
    for (std::unique_ptr<Fresh>& fresh : batch) fresh = phase.setup(inputs);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    for (const std::unique_ptr<Fresh>& fresh : batch) phase.phase(*fresh);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(batch.back()->console.text.data());
    state.SetIterationTime(seconds);
    phase_seconds += seconds / batch_size;
  }
  state.SetComplexityN(line_count);
  state.counters["entries"] = inputs.list.routed_entries;
  state.counters["batch"] = batch_size;
  state.counters["phase_us"] =
      benchmark::Counter(phase_seconds * 1e6, benchmark::Counter::kAvgIterations);
}

/// glibc gives every block of 128 KiB or more fresh mmap pages and returns them when it is
/// freed, so a string that outgrows that size (the console, a file or the tree lines of a deep
/// tree at 1000 entries) costs page faults in every iteration, a step that fits as N^2. Keeping
/// freed memory for reuse measures the phases' own work; --default_malloc leaves glibc as it is.
void KeepFreedMemory(int& argc, char** argv) {
  const auto default_malloc =
      std::find(argv + 1, argv + argc, std::string_view("--default_malloc"));
  if (default_malloc != argv + argc) {
    std::rotate(default_malloc, default_malloc + 1, argv + argc);
    --argc;
    return;
  }
  constexpr int kNeverMapped = 1 << 30;
  mallopt(M_MMAP_THRESHOLD, kNeverMapped);
  mallopt(M_TRIM_THRESHOLD, kNeverMapped);
}

void RegisterAll() {
  for (const PhaseBenchmark& phase : kPhases) {
    for (const Shape shape : kAllShapes) {
      const std::string name = std::string(phase.name) + "/" + std::string(ShapeName(shape));
      benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(
          name.c_str(),
          [phase, shape](benchmark::State& state) { TimePhase(state, phase, shape); });
      for (const int size : kSizes) benchmark->Arg(size);
      benchmark->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity();
    }
  }
}

}  // namespace

}  // namespace net_tree::bench

int main(int argc, char** argv) {
  net_tree::bench::KeepFreedMemory(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  net_tree::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
