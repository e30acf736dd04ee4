#pragma once

#include <cstdint>

class File;

// Bytes mapped from a file, given back when the view goes. The view holds a
// reference to the file so the bytes cannot outlive it.
class File_Contents_View {
 public:
  File_Contents_View(File &file, const uint8_t *data);
  ~File_Contents_View();
  File_Contents_View(const File_Contents_View &) = delete;
  File_Contents_View &operator=(const File_Contents_View &) = delete;

  const uint8_t *Get_Data() const { return data; }

 private:
  File &file;
  const uint8_t *const data;
};
