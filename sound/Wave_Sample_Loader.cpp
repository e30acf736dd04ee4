/*
 * Copies a WAV file's format and data chunk out of a temporary Wave_Memory_File, so the file's
 * other bytes are gone once the constructor returns.
 */
#include "sound/Wave_Sample_Loader.h"

#include "sound/Wave_Memory_File.h"

Wave_Sample_Loader::Wave_Sample_Loader(const std::string &fileName) : name(fileName) {
  Wave_Memory_File file;
  if (file.Load(fileName)) {
    Read(file);
  }
}

Wave_Sample_Loader::Wave_Sample_Loader(const std::string &fileName, std::vector<uint8_t> fileBytes) : name(fileName) {
  Wave_Memory_File file;
  file.Take(std::move(fileBytes));
  Read(file);
}

void Wave_Sample_Loader::Read(Wave_Memory_File &file) {
  uint32_t offset = 0;
  uint32_t size = 0;
  if (!file.Read_Format(format) || !file.Find_Data(offset, size)) {
    Close();
    return;
  }
  // Find_Data succeeds only when the chunk lies wholly inside the bytes, which subspan itself does
  // not check.
  const auto bytes = file.Bytes().subspan(offset, size);
  data.assign(bytes.begin(), bytes.end());
  ok = true;
}

void Wave_Sample_Loader::Close() {
  ok = false;
  format = Wave_Format{};
  data.clear();
  data.shrink_to_fit();
}
