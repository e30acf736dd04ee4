// The CRC of pack blobs over 1 MB, in each of its forms beside the byte-at-a-
// time reference, on the same bytes in the same run.
#include "core/Crc32_Msb.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace crc32_msb_bench {

namespace {

const std::vector<uint8_t> &Megabyte() {
  static const std::vector<uint8_t> bytes = [] {
    std::mt19937 random(3);
    std::vector<uint8_t> made(1 << 20);
    for (uint8_t &byte : made) {
      byte = static_cast<uint8_t>(random());
    }
    return made;
  }();
  return bytes;
}

void Run(benchmark::State &state, const Crc32_Msb_Update update) {
  if (update == nullptr) {
    state.SkipWithError("this processor has no carry-less multiply");
    return;
  }
  const std::vector<uint8_t> &bytes = Megabyte();
  for (auto _ : state) {
    benchmark::DoNotOptimize(update(0xFFFFFFFFu, bytes.data(), bytes.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_Crc32_Msb_Bytewise_Reference(benchmark::State &state) { Run(state, Get_Crc32_Msb_Forms().bytewise); }
BENCHMARK(BM_Crc32_Msb_Bytewise_Reference);

void BM_Crc32_Msb_Sliced(benchmark::State &state) { Run(state, Get_Crc32_Msb_Forms().sliced); }
BENCHMARK(BM_Crc32_Msb_Sliced);

void BM_Crc32_Msb_Carryless(benchmark::State &state) { Run(state, Get_Crc32_Msb_Forms().carryless); }
BENCHMARK(BM_Crc32_Msb_Carryless);

// What the packs call: the form chosen at start, with its complements.
void BM_Crc32_Msb(benchmark::State &state) {
  const std::vector<uint8_t> &bytes = Megabyte();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Crc32_Msb(bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc32_Msb);

}  // namespace

}  // namespace crc32_msb_bench
