// Reading whole files out of a pack of about 50 MB (stored, LZRW3 and bzip2
// blobs), beside reading the same bytes from plain files and beside libbz2
// decompressing the same bzip2 streams on its own.
#include "core/Crc32_Msb.h"
#include "core/File.h"
#include "core/File_service.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/File_source_pack_file.h"
#include "core/Text_Encoding.h"
#include "tests/core/Pack_Image.h"
#include "tests/core/Temp_Directory.h"
#include "tests/core/Test_Streams.h"

#include <benchmark/benchmark.h>
#include <bzlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t FILE_SIZE = 1 << 20;
constexpr int FILES_PER_METHOD[] = {0, 42, 0, 20, 20};  // by method: stored, -, bzip2, LZRW3

// Text of words from a small vocabulary: compresses, but not trivially.
std::vector<uint8_t> Wordy_Bytes(const size_t count, const uint32_t seed) {
  static const char *const words[] = {"KEYWORD", "value", "1.25", "Peasant", "Gold", "\n", "END_BLOCK", "Town",
                                      "42", "\"Name\"", "Army", "    ", "Formation", "-7", "Wood", "Stone"};
  std::mt19937 generator(seed);
  std::vector<uint8_t> bytes;
  bytes.reserve(count + 16);
  while (bytes.size() < count) {
    const char *const word = words[generator() % 16];
    bytes.insert(bytes.end(), word, word + std::char_traits<char>::length(word));
    bytes.push_back(' ');
  }
  bytes.resize(count);
  return bytes;
}

struct Bench_Data {
  Temp_Directory temp;
  File_service service;
  File_source_pack_file *pack = nullptr;
  File_source_local_directory *plain = nullptr;
  std::vector<std::wstring> names[5];  // by method
  std::vector<std::vector<uint8_t>> bzip2Streams;
  size_t packSize = 0;

  Bench_Data() {
    Pack_Image image;
    for (const uint32_t method : {PACK_METHOD_STORED, PACK_METHOD_BZIP2, PACK_METHOD_LZRW3}) {
      for (int i = 0; i < FILES_PER_METHOD[method]; ++i) {
        const uint32_t seed = method * 1000 + static_cast<uint32_t>(i);
        const std::vector<uint8_t> contents =
            method == PACK_METHOD_STORED ? Random_Bytes(FILE_SIZE, seed) : Wordy_Bytes(FILE_SIZE, seed);
        std::vector<uint8_t> stream = contents;
        if (method == PACK_METHOD_BZIP2) {
          stream = Bzip2_Stream(contents);
          bzip2Streams.push_back(stream);
        } else if (method == PACK_METHOD_LZRW3) {
          stream = Lzrw3_Stream(contents);
        }
        const std::string name = "m" + std::to_string(method) + "_" + std::to_string(i) + ".bin";
        const uint32_t blob = image.Add_Blob(stream, FILE_SIZE, Crc32_Msb(contents.data(), FILE_SIZE), method);
        image.root.files.push_back({blob, 0, std::u16string(name.begin(), name.end())});
        names[method].push_back(Utf8_To_Wide(name));
        temp.Write("plain/" + name, std::string(contents.begin(), contents.end()));
      }
    }
    const std::vector<uint8_t> packBytes = image.Build();
    packSize = packBytes.size();
    temp.Write("bench.pmp", std::string(packBytes.begin(), packBytes.end()));
    File_source_local_directory *const root =
        new File_source_local_directory_unpolled(service, L"root", temp.Wide(), true);
    pack = new File_source_pack_file(service, root->Open(L"bench.pmp", true, false, false), true);
    plain = new File_source_local_directory_unpolled(service, L"plain", temp.Wide() + L"/plain", true);
  }
};

Bench_Data &Data() {
  static Bench_Data data;
  return data;
}

// Every byte is looked at once, as a reader of the file would.
uint64_t Consume(const uint8_t *const data, const uint32_t size) {
  uint64_t sum = 0;
  for (uint32_t i = 0; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    sum += word;
  }
  return sum;
}

// Opens, maps whole and reads every named file of the source.
int64_t Read_All(File_source &source, const std::vector<std::wstring> &names) {
  int64_t bytes = 0;
  for (const std::wstring &name : names) {
    File *const file = source.Open(name, true, false, false);
    const uint32_t size = file->Get_Size();
    const uint8_t *const data = file->Map(size, 0);
    benchmark::DoNotOptimize(Consume(data, size));
    file->Release_Map(data);
    file->Release();
    bytes += size;
  }
  return bytes;
}

std::vector<std::wstring> Names_For(const int64_t method) {
  if (method != 0) {
    return Data().names[method];
  }
  std::vector<std::wstring> all;
  for (const std::vector<std::wstring> &names : Data().names) {
    all.insert(all.end(), names.begin(), names.end());
  }
  return all;
}

const char *Method_Label(const int64_t method) {
  switch (method) {
    case PACK_METHOD_STORED:
      return "stored";
    case PACK_METHOD_BZIP2:
      return "bzip2";
    case PACK_METHOD_LZRW3:
      return "LZRW3";
  }
  return "all methods";
}

void BM_Pack_Read_Files(benchmark::State &state) {
  const std::vector<std::wstring> names = Names_For(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes += Read_All(*Data().pack, names);
  }
  state.SetBytesProcessed(bytes);
  state.SetLabel(Method_Label(state.range(0)));
  state.counters["pack_MB"] = static_cast<double>(Data().packSize) / (1 << 20);
}
BENCHMARK(BM_Pack_Read_Files)->Arg(0)->Arg(PACK_METHOD_STORED)->Arg(PACK_METHOD_LZRW3)->Arg(PACK_METHOD_BZIP2)
    ->Unit(benchmark::kMillisecond);

void BM_Plain_Files_Read(benchmark::State &state) {
  const std::vector<std::wstring> names = Names_For(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes += Read_All(*Data().plain, names);
  }
  state.SetBytesProcessed(bytes);
  state.SetLabel(Method_Label(state.range(0)));
}
BENCHMARK(BM_Plain_Files_Read)->Arg(0)->Arg(PACK_METHOD_BZIP2)->Unit(benchmark::kMillisecond);

void BM_Libbz2_Decompress_Raw(benchmark::State &state) {
  const std::vector<std::vector<uint8_t>> &streams = Data().bzip2Streams;
  std::vector<uint8_t> buffer(FILE_SIZE);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::vector<uint8_t> &stream : streams) {
      unsigned int length = FILE_SIZE;
      BZ2_bzBuffToBuffDecompress(reinterpret_cast<char *>(buffer.data()), &length,
                                 const_cast<char *>(reinterpret_cast<const char *>(stream.data())),
                                 static_cast<unsigned int>(stream.size()), 0, 0);
      benchmark::DoNotOptimize(Consume(buffer.data(), length));
      bytes += length;
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Libbz2_Decompress_Raw)->Unit(benchmark::kMillisecond);

}  // namespace
