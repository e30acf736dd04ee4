// Feeds arbitrary bytes to the pack reader as a pack file. A pack that is
// accepted is read through completely, changed, flushed and read again: what
// the writer makes of an accepted pack must itself be accepted.
#include "core/File.h"
#include "core/File_record_in_pack_file.h"
#include "core/File_search.h"
#include "core/File_service.h"
#include "core/File_source_pack_file.h"
#include "tests/core/Memory_File.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Decoding allocates the recorded size; larger claims are left unread here so
// that the fuzzer's memory limit measures the reader, not the claims.
constexpr uint32_t LARGEST_DECODED = 1 << 20;

void Read_Everything(File_source_pack_file &pack) {
  const std::unique_ptr<File_search> search = pack.Search(L"*.*", true, true, false);
  std::vector<std::wstring> paths;
  for (const wchar_t *path = search->Next(true, nullptr); path != nullptr; path = search->Next(true, nullptr)) {
    paths.emplace_back(path);
  }
  for (const std::wstring &path : paths) {
    File *const file = pack.Open(path, true, false, false);
    if (file == nullptr) {
      continue;
    }
    const uint32_t size = file->Get_Size();
    if (size <= LARGEST_DECODED) {
      const uint8_t *const data = file->Map(size, 0);
      if (data != nullptr) {
        volatile uint8_t sink = size > 0 ? data[size - 1] : 0;
        (void)sink;
        file->Release_Map(data);
      }
    }
    std::wstring name;
    file->Get_Name(name, true);
    file->Release();
  }
}

void Change(File_source_pack_file &pack) {
  const std::unique_ptr<File_search> search = pack.Search(L"*.*", true, true, false);
  const wchar_t *const first = search->Next(true, nullptr);
  if (first != nullptr) {
    pack.Delete_File(first, false, false);
  }
  File *const file = pack.Open(L"Fuzz\\added.txt", true, true, true);
  if (file != nullptr) {
    file->Replace("sixteen bytes!!!", 16);
    file->Release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
  File_service service;
  Memory_File *const file = new Memory_File(std::vector<uint8_t>(data, data + size));
  file->Add_Reference();  // kept to read the flushed bytes back
  bool accepted = false;
  {
    File_source_pack_file *const pack = new File_source_pack_file(service, file, false);
    accepted = pack->Is_Valid();
    if (accepted) {
      Read_Everything(*pack);
      Change(*pack);
      if (!pack->Flush()) {
        std::abort();
      }
    }
    delete pack;
  }
  if (accepted) {
    File_source_pack_file *const reread = new File_source_pack_file(service, file, true);
    if (!reread->Is_Valid()) {
      std::abort();
    }
    Read_Everything(*reread);
    delete reread;
  } else {
    file->Release();
  }
  return 0;
}
