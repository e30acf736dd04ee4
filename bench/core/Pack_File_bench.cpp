// Reading whole files out of a pack of about 50 MB (stored, LZRW3 and bzip2
// blobs), beside reading the same bytes from plain files and beside libbz2
// decompressing the same bzip2 streams on its own. Every row checks each
// file it reads the same way, its size and its CRC, so that rows compared
// with each other do the same work beyond what the storage itself costs.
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

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pack_file_bench {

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
  std::vector<uint32_t> crcs[5];        // of the names' contents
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
        const uint32_t crc = Crc32_Msb(contents.data(), FILE_SIZE);
        const uint32_t blob = image.Add_Blob(stream, FILE_SIZE, crc, method);
        image.root.files.push_back({blob, 0, std::u16string(name.begin(), name.end())});
        names[method].push_back(Utf8_To_Wide(name));
        crcs[method].push_back(crc);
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

// Looks at every byte once, as a reader of the file would, through the CRC;
// false when the size or the CRC is not what the file was made with.
bool Check(const uint8_t *const data, const uint32_t size, const uint32_t crc) {
  return data != nullptr && size == FILE_SIZE && Crc32_Msb(data, size) == crc;
}

struct Named_Files {
  std::vector<std::wstring> names;
  std::vector<uint32_t> crcs;
};

// Opens, maps whole and checks every named file of the source; the bytes
// read, or -1 when a file is not as made.
int64_t Read_All(File_source &source, const Named_Files &files) {
  int64_t bytes = 0;
  for (size_t i = 0; i < files.names.size(); ++i) {
    File *const file = source.Open(files.names[i], true, false, false);
    if (file == nullptr) {
      return -1;
    }
    const uint32_t size = file->Get_Size();
    const uint8_t *const data = file->Map(size, 0);
    const bool good = Check(data, size, files.crcs[i]);
    if (data != nullptr) {
      file->Release_Map(data);
    }
    file->Release();
    if (!good) {
      return -1;
    }
    bytes += size;
  }
  return bytes;
}

Named_Files Files_For(const int64_t method) {
  Named_Files files;
  for (int64_t m = 0; m < 5; ++m) {
    if (method == 0 || method == m) {
      files.names.insert(files.names.end(), Data().names[m].begin(), Data().names[m].end());
      files.crcs.insert(files.crcs.end(), Data().crcs[m].begin(), Data().crcs[m].end());
    }
  }
  return files;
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

// Reads every file of the method from source for as long as the state asks.
void Read_Files(benchmark::State &state, File_source &source) {
  const Named_Files files = Files_For(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    const int64_t read = Read_All(source, files);
    if (read < 0) {
      state.SkipWithError("a file read back is not as it was made");
      return;
    }
    bytes += read;
  }
  state.SetBytesProcessed(bytes);
  state.SetLabel(Method_Label(state.range(0)));
}

void BM_Pack_Read_Files(benchmark::State &state) {
  Read_Files(state, *Data().pack);
  state.counters["pack_MB"] = static_cast<double>(Data().packSize) / (1 << 20);
}
BENCHMARK(BM_Pack_Read_Files)->Arg(0)->Arg(PACK_METHOD_STORED)->Arg(PACK_METHOD_LZRW3)->Arg(PACK_METHOD_BZIP2)
    ->Unit(benchmark::kMillisecond);

void BM_Plain_Files_Read(benchmark::State &state) { Read_Files(state, *Data().plain); }
BENCHMARK(BM_Plain_Files_Read)->Arg(0)->Arg(PACK_METHOD_STORED)->Arg(PACK_METHOD_LZRW3)->Arg(PACK_METHOD_BZIP2)
    ->Unit(benchmark::kMillisecond);

// The bzip2 rows' decoding alone: what the pack does for such a file (into a
// new buffer, with its length and CRC checked) without opening or mapping,
// then the reader's check that every row makes.
void BM_Libbz2_Decompress_Raw(benchmark::State &state) {
  const std::vector<std::vector<uint8_t>> &streams = Data().bzip2Streams;
  const std::vector<uint32_t> &crcs = Data().crcs[PACK_METHOD_BZIP2];
  int64_t bytes = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < streams.size(); ++i) {
      const std::unique_ptr<uint8_t[]> buffer(new uint8_t[FILE_SIZE]);
      unsigned int length = FILE_SIZE;
      const int result = BZ2_bzBuffToBuffDecompress(
          reinterpret_cast<char *>(buffer.get()), &length,
          const_cast<char *>(reinterpret_cast<const char *>(streams[i].data())),
          static_cast<unsigned int>(streams[i].size()), 0, 0);
      const bool decoded = result == BZ_OK && length == FILE_SIZE && Crc32_Msb(buffer.get(), length) == crcs[i];
      if (!decoded || !Check(buffer.get(), length, crcs[i])) {
        state.SkipWithError("a stream does not decode to what was made");
        return;
      }
      bytes += length;
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Libbz2_Decompress_Raw)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace pack_file_bench
