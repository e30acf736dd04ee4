/*
 * Measures LZRW3 compression and expansion over one shared megabyte of mixed text and random
 * bytes, with memcpy over the same bytes as the reference. The mix is built once from a fixed
 * seed, so all three benches see identical input. The expansion bench compresses the mix before
 * its timing starts and compares the result with the source afterwards. Working memory and
 * destinations are allocated outside the loops, so only the calls themselves are timed.
 */
#include "core/Lzrw3.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace lzrw3_bench {

namespace {

using Bytes = std::vector<uint8_t>;

const size_t MIX_BYTES = 1 << 20;

// About 1 MB as a pack holds it: keyword text in runs of a few kilobytes,
// with every fourth run random bytes standing for already compressed
// textures and sounds.
Bytes Realistic_Mix() {
  static const char *const WORDS[] = {"Building ", "Unit ",  "Health 100\n", "Cost ",          "Gold 25\n",
                                      "END\n",     "Speed ", "0.5\n",        "\"Barracks\" ", "Armour 3\n",
                                      "Footprint ", "Tag ",  "Idle\n",       "Attack 12\n",   "    "};
  const size_t wordCount = sizeof WORDS / sizeof WORDS[0];
  // The fixed seed gives the same sequence in every run, which keeps rates and ratios comparable.
  std::mt19937 random(1);
  Bytes mix;
  mix.reserve(MIX_BYTES);
  for (uint32_t run = 0; mix.size() < MIX_BYTES; ++run) {
    // A text run may pass this mark by part of a word, since words are added whole; the next run
    // starts wherever it ended.
    const size_t runEnd = mix.size() + 4096;
    while (mix.size() < runEnd) {
      // Runs 3, 7, 11 and so on are random bytes, which hardly compress.
      if (run % 4 == 3) {
        mix.push_back(static_cast<uint8_t>(random()));
      } else {
        const char *word = WORDS[random() % wordCount];
        mix.insert(mix.end(), word, word + std::strlen(word));
      }
    }
  }
  // Cuts off what the last run added beyond the target, so the size is exactly 1048576.
  mix.resize(MIX_BYTES);
  return mix;
}

// Built on the first call; the benches call it before their loops, so the building is not timed.
const Bytes &Mix() {
  static const Bytes mix = Realistic_Mix();
  return mix;
}

// The destination has LZRW3_COMPRESS_OVERRUN bytes more than the source, then shrinks to the
// length the compressor reported. The work buffer is the caller's and must hold LZRW3_WORK_MEMORY
// bytes.
Bytes Compressed_Mix(Bytes &work) {
  const Bytes &source = Mix();
  Bytes compressed(source.size() + LZRW3_COMPRESS_OVERRUN);
  Lzrw3_Out out{};
  Lzrw3_Compress(LZRW3_ACTION_COMPRESS, work.data(), source.data(), static_cast<uint32_t>(source.size()),
                 compressed.data(), static_cast<uint32_t>(compressed.size()), out);
  compressed.resize(out.length);
  return compressed;
}

void Lzrw3_Compress_Mix(benchmark::State &state) {
  const Bytes &source = Mix();
  Bytes work(LZRW3_WORK_MEMORY);
  Bytes destination(source.size() + LZRW3_COMPRESS_OVERRUN);
  Lzrw3_Out out{};
  for (auto _ : state) {
    Lzrw3_Compress(LZRW3_ACTION_COMPRESS, work.data(), source.data(), static_cast<uint32_t>(source.size()),
                   destination.data(), static_cast<uint32_t>(destination.size()), out);
    benchmark::DoNotOptimize(destination.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
  // Compressed size over source size, so lower is better: 524288 bytes out of 1048576 would show
  // 0.5.
  state.counters["ratio"] = static_cast<double>(out.length) / static_cast<double>(source.size());
}

void Lzrw3_Expand_Mix(benchmark::State &state) {
  Bytes work(LZRW3_WORK_MEMORY);
  const Bytes compressed = Compressed_Mix(work);
  Bytes destination(Mix().size());
  uint32_t length = 0;
  for (auto _ : state) {
    Lzrw3_Decompress(work.data(), compressed.data(), static_cast<uint32_t>(compressed.size()), destination.data(),
                     static_cast<uint32_t>(destination.size()), length);
    benchmark::DoNotOptimize(destination.data());
  }
  // Checked once after the loop, so the comparison costs no measured time; a mismatch marks the
  // bench as failed.
  if (destination != Mix()) {
    state.SkipWithError("expansion differs from the source");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(destination.size()));
}

void Memcpy_Mix(benchmark::State &state) {
  const Bytes &source = Mix();
  Bytes destination(source.size());
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), source.size());
    benchmark::DoNotOptimize(destination.data());
    // Makes the compiler treat the copied bytes as used, so the memcpy cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

}  // namespace

BENCHMARK(Lzrw3_Compress_Mix);
BENCHMARK(Lzrw3_Expand_Mix);
BENCHMARK(Memcpy_Mix);

}  // namespace lzrw3_bench
