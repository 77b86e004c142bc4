// Reading and writing the data file, side by side with RapidJSON on the
// same bytes: its SAX reader validating UTF-8 with a handler that keeps
// nothing, and its PrettyWriter with a two-space indent.
#include <benchmark/benchmark.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include <chrono>
#include <random>
#include <string>

#include "tasks/saved_state.hpp"

namespace {

using namespace nelvi::tasks;

// A plausible data file: mixed Chinese and ASCII descriptions, some with
// characters that need escapes, weekly tasks on several days.
SavedState make_state(std::size_t task_count) {
  // Ten fragments, three with a quote, a tab or a backslash, so every writer must produce escapes;
  // the others mix Chinese and ASCII.
  static constexpr const char* words[] = {"写周报",   "buy milk", "开会",     "call \"Li\"", "复习",
                                          "gym\t7pm", "读书",     "pay rent", "整理房间",    "C:\\tmp"};
  // A fixed seed, so every run builds the same tasks and both sides see the same bytes.
  std::mt19937 rng(42);
  SavedState state;
  state.selected_theme = ThemeChoice::CatppuccinMocha;
  state.timestamp = {2025, 3, 1, 8, 30, 5, 123456789, 8 * 3600};
  state.input_value = "下一个任务";
  state.tasks.reserve(task_count);
  for (std::size_t i = 0; i < task_count; ++i) {
    Task task = {};
    // Ids come from the seeded generator rather than a fresh random source, so they too repeat
    // from run to run.
    for (auto& b : task.id.bytes) b = static_cast<std::uint8_t>(rng());
    // One to four fragments per description, joined by single spaces.
    const auto word_count = 1 + rng() % 4;
    for (unsigned w = 0; w < word_count; ++w) {
      if (w != 0) task.description += ' ';
      task.description += words[rng() % std::size(words)];
    }
    // About half the tasks are completed and about two thirds repeat; each weekday below is kept
    // with chance two in three.
    task.completed = rng() % 2;
    task.is_repeat = rng() % 3 != 0;
    // Hour 0 to 23 and minute 0 to 59; the last two fields stay 0.
    task.remind_time = {static_cast<std::uint8_t>(rng() % 24), static_cast<std::uint8_t>(rng() % 60), 0, 0};
    task.exec_day = static_cast<std::uint16_t>(1 + rng() % 366);
    for (std::uint8_t d = 0; d < 7; ++d)
      if (rng() % 3 != 0) task.days_of_week.insert(d);
    task.days_of_month.insert(static_cast<std::uint8_t>(1 + rng() % 31));
    task.day_of_year = static_cast<std::uint16_t>(1 + rng() % 366);
    state.tasks.push_back(std::move(task));
  }
  return state;
}

// Both states are function statics built together on the first call; any count other than 10,000
// gets the 100,000 one.
const SavedState& state_of(std::size_t task_count) {
  static const SavedState small = make_state(10'000);
  static const SavedState large = make_state(100'000);
  return task_count == 10'000 ? small : large;
}

// Our writer's output is the text every reader benchmark parses, so our reader and RapidJSON read
// identical bytes.
const std::string& text_of(std::size_t task_count) {
  static const std::string small = *saved_state_to_json(state_of(10'000));
  static const std::string large = *saved_state_to_json(state_of(100'000));
  return task_count == 10'000 ? small : large;
}

// Success is whether a state came back; the whole result is first kept from being optimised away.
bool read_ours(const std::string& text) {
  const auto state = saved_state_from_json(text);
  benchmark::DoNotOptimize(state);
  return state.has_value();
}

// The base handler accepts every event and keeps nothing, so this side measures parsing and UTF-8
// validation without building values; invalid UTF-8 makes Parse fail.
bool read_rapidjson(const std::string& text) {
  rapidjson::BaseReaderHandler<rapidjson::UTF8<>> ignore;
  rapidjson::Reader reader;
  rapidjson::StringStream stream(text.c_str());
  return !reader.Parse<rapidjson::kParseValidateEncodingFlag>(stream, ignore).IsError();
}

// The same document through RapidJSON's PrettyWriter, value by value.
template <class Writer>
void write_string(Writer& w, const std::string& s) {
  // Passing the length spares RapidJSON a strlen and keeps any embedded NUL in the string.
  w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
}

template <class Writer>
void write_day_set(Writer& w, const DaySet& set) {
  w.StartArray();
  set.for_each([&](std::uint8_t d) { w.Uint(d); });
  w.EndArray();
}

std::string write_rapidjson(const SavedState& state) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
  w.SetIndent(' ', 2);
  // One scratch string serves every formatted field; it is cleared before each append_to except
  // the first, when it is still empty.
  std::string scratch;
  w.StartObject();
  w.Key("selected_theme");
  w.String(stored_name(state.selected_theme).data());
  w.Key("timestamp");
  state.timestamp.append_to(scratch);
  write_string(w, scratch);
  w.Key("input_value");
  write_string(w, state.input_value);
  w.Key("filter");
  w.String(stored_name(state.filter).data());
  w.Key("tasks");
  w.StartArray();
  for (const Task& task : state.tasks) {
    w.StartObject();
    w.Key("id");
    scratch.clear();
    task.id.append_to(scratch);
    write_string(w, scratch);
    w.Key("description");
    write_string(w, task.description);
    w.Key("completed");
    w.Bool(task.completed);
    w.Key("is_repeat");
    w.Bool(task.is_repeat);
    w.Key("repeat_type");
    w.String(stored_name(task.repeat_type).data());
    w.Key("remind_time");
    scratch.clear();
    task.remind_time.append_to(scratch);
    write_string(w, scratch);
    w.Key("limited_time");
    scratch.clear();
    task.limited_time.append_to(scratch);
    write_string(w, scratch);
    w.Key("exec_day");
    w.Uint(task.exec_day);
    w.Key("days_of_week");
    write_day_set(w, task.days_of_week);
    w.Key("days_of_month");
    write_day_set(w, task.days_of_month);
    w.Key("day_of_year");
    w.Uint(task.day_of_year);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  // Copying out of the buffer keeps that cost in the timing, as our writer also returns a
  // std::string.
  return std::string(buffer.GetString(), buffer.GetSize());
}

std::string write_ours(const SavedState& state) { return *saved_state_to_json(state); }

void set_bytes(benchmark::State& st, std::size_t bytes) {
  // Throughput is iterations times size, e.g. 100 reads of 2,000,000 bytes count as 200 MB.
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * bytes));
  st.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ReadNelvi(benchmark::State& st) {
  const auto& text = text_of(static_cast<std::size_t>(st.range(0)));
  for (auto _ : st)
    if (!read_ours(text)) st.SkipWithError("refused");
  set_bytes(st, text.size());
}

void BM_ReadRapidJsonSax(benchmark::State& st) {
  const auto& text = text_of(static_cast<std::size_t>(st.range(0)));
  for (auto _ : st)
    if (!read_rapidjson(text)) st.SkipWithError("refused");
  set_bytes(st, text.size());
}

void BM_WriteNelvi(benchmark::State& st) {
  const auto& state = state_of(static_cast<std::size_t>(st.range(0)));
  std::size_t bytes = 0;
  for (auto _ : st) {
    const auto text = write_ours(state);
    // Every iteration writes the same state, so the last size stands for all of them.
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  set_bytes(st, bytes);
}

void BM_WriteRapidJsonPretty(benchmark::State& st) {
  const auto& state = state_of(static_cast<std::size_t>(st.range(0)));
  std::size_t bytes = 0;
  for (auto _ : st) {
    const auto text = write_rapidjson(state);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  set_bytes(st, bytes);
}

// Runs both sides alternately in one loop; `ratio` is RapidJSON's time over
// ours, so above 1 means ours is faster.
template <class Ours, class Theirs>
void compare(benchmark::State& st, Ours&& ours, Theirs&& theirs, std::size_t bytes) {
  using clock = std::chrono::steady_clock;
  // Running both sides alternately in one loop puts them under the same conditions; each side's
  // time is summed separately.
  clock::duration our_time{}, their_time{};
  for (auto _ : st) {
    auto t0 = clock::now();
    ours();
    auto t1 = clock::now();
    theirs();
    auto t2 = clock::now();
    our_time += t1 - t0;
    their_time += t2 - t1;
  }
  const auto seconds = [](clock::duration d) { return std::chrono::duration<double>(d).count(); };
  const double n = static_cast<double>(st.iterations());
  // Rates come from summed time, e.g. 100 iterations of 2,000,000 bytes in 0.5 s give 400 MB/s.
  st.counters["nelvi_MBps"] = n * static_cast<double>(bytes) / seconds(our_time) / 1e6;
  st.counters["rapidjson_MBps"] = n * static_cast<double>(bytes) / seconds(their_time) / 1e6;
  // E.g. 0.8 s for RapidJSON against 0.4 s for ours gives 2.
  st.counters["ratio"] = seconds(their_time) / seconds(our_time);
}

void BM_CompareRead(benchmark::State& st) {
  const auto& text = text_of(static_cast<std::size_t>(st.range(0)));
  compare(
      st, [&] { benchmark::DoNotOptimize(read_ours(text)); },
      [&] { benchmark::DoNotOptimize(read_rapidjson(text)); }, text.size());
}

void BM_CompareWrite(benchmark::State& st) {
  const auto& state = state_of(static_cast<std::size_t>(st.range(0)));
  compare(
      st, [&] { benchmark::DoNotOptimize(write_ours(state)); },
      [&] { benchmark::DoNotOptimize(write_rapidjson(state)); },
      text_of(static_cast<std::size_t>(st.range(0))).size());
}

// The arguments match the two sizes that state_of and text_of build.
BENCHMARK(BM_ReadNelvi)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRapidJsonSax)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareRead)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteNelvi)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRapidJsonPretty)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareWrite)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
