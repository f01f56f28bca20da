// Reading a server reply of about 1 MB into the value tree, against simdjson's own DOM parse of
// the same text, and writing the tree back.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/json/Json.h"

namespace {

// A book-list reply: arrays of objects with texts (escapes, \u sequences, Korean), whole and
// fractional numbers, booleans, nulls and nested objects.
std::string MakeReply(std::size_t targetBytes) {
  // A fixed seed, so repeated runs of the same build read the same text.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    // Unsigned overflow wraps, which this generator relies on. The low 8 bits are dropped because
    // they repeat after few steps. The result is 0 to range - 1, so range must not be 0.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  const char* words[] = {"fox", "little", "river", "jumped", "over", "the", "moon", "reading", "apple", "garden"};
  auto sentence = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      if (i) s += ' ';
      s += words[next(10)];
    }
    return s;
  };

  // The pieces are raw strings: a backslash in them reaches the reply as it stands, for the JSON
  // reader to decode.
  std::string out = R"({"result":0,"message":"OK","serverTime":"2024-05-01 10:00:00.123","books":[)";
  // The size is looked at only between books, so the reply ends past the target by at most one
  // book and the closing brackets.
  for (int id = 0; out.size() < targetBytes; ++id) {
    if (id) out += ',';
    out += R"({"bookId":)" + std::to_string(100000 + id);
    out += R"(,"title":"The \")" + sentence(2) + R"(\" story",)";
    out += R"("subTitle":")" + sentence(5) + R"(\nSecond line \u00e9t\u00e9",)";
    // std::to_string writes six decimals: a draw of 1234 becomes 12.340000.
    out += R"("level":)" + std::to_string(next(10)) + R"(,"price":)" + std::to_string(next(2000) / 100.0);
    out += R"(,"isFree":)" + std::string(next(2) ? "true" : "false") + R"(,"rating":4.75,)";
    out += R"("coverUrl":"https:\/\/cdn.example.com\/books\/)" + std::to_string(id) + R"(\/cover.png",)";
    out += R"("summary":"한국어 요약 )" + sentence(12) + R"( \"quoted\" \\ end",)";
    out += R"("tags":["animals","stories","level)" + std::to_string(next(9)) + R"("],)";
    out += R"("author":{"authorId":)" + std::to_string(next(500)) + R"(,"name":"Kim \uD83D\uDE00","country":"KR"},)";
    out += R"("pages":[)";
    // Three to six pages, so the nested arrays differ in length.
    const int pages = 3 + static_cast<int>(next(4));
    for (int p = 0; p < pages; ++p) {
      if (p) out += ',';
      out += R"({"page":)" + std::to_string(p + 1) + R"(,"text":")" + sentence(8) + R"(","audio":"p)" +
             std::to_string(p + 1) + R"(.ogg","duration":)" + std::to_string(1 + next(900) / 100.0) + "}";
    }
    out += R"(],"progress":null})";
  }
  out += "]}";
  return out;
}

const std::string& Reply() {
  // Built on the first call and then shared, so the benchmarks work on the same bytes.
  static const std::string reply = MakeReply(1 << 20);
  return reply;
}

// Carries the DOM parse speed to the benchmark registered after it. It stays 0 if that parse was
// filtered out, and the ratio is then left out.
double domBytesPerSecond = 0;

void BM_SimdjsonDomParse(benchmark::State& state) {
  // simdjson needs spare bytes after the text; this copy is made once, outside the timing.
  const simdjson::padded_string padded(Reply());
  // Reused by all passes, so its buffers need not be allocated each time. A parsed document lives
  // in the parser and is valid only until the next parse.
  simdjson::dom::parser parser;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    simdjson::dom::element doc;
    if (parser.parse(padded).get(doc)) state.SkipWithError("simdjson DOM parse failed");
    benchmark::DoNotOptimize(doc);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The library may call this function several times with growing iteration counts; the value of
  // the last call remains.
  domBytesPerSecond = static_cast<double>(state.iterations() * Reply().size()) / seconds;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Reply().size()));
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMicrosecond);

// Includes the copy into the reader's padded buffer and freeing the previous tree.
void BM_ParseIntoValueTree(benchmark::State& state) {
  const std::string& reply = Reply();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    engine::json::ParseResult result = engine::json::Parse(reply);
    if (!result) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
  if (domBytesPerSecond > 0) {
    // This reader's speed divided by the DOM parse's: 500 MB/s against 2,000 MB/s gives 0.25, and
    // higher is better.
    state.counters["ratio_to_dom"] = static_cast<double>(state.iterations() * reply.size()) / seconds / domBytesPerSecond;
  }
}
BENCHMARK(BM_ParseIntoValueTree)->Unit(benchmark::kMicrosecond);

void BM_Write(benchmark::State& state) {
  const engine::json::ParseResult parsed = engine::json::Parse(Reply());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = engine::json::Write(parsed.value);
    // Counts the text written, whose length may differ from the reply's because escapes and
    // numbers can be spelled in other ways.
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Write)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
