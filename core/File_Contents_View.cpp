/*
 * Ties a mapping to a reference on its file, both taken and returned together.
 */
#include "core/File_Contents_View.h"

#include "core/File.h"

File_Contents_View::File_Contents_View(File &file, const uint8_t *const data) : file(file), data(data) {
  file.Add_Reference();
}

File_Contents_View::~File_Contents_View() {
  // The bytes go back first, because Release may destroy the file that has to take them.
  file.Release_Map(data);
  file.Release();
}
