/*
 * Keeps a record's name and directory together and composes its path from them on request.
 */
#include "core/File_record.h"

#include "core/Polled_file_source.h"

void File_record::Set_Name(const std::wstring &newName, Polled_file_source *const newDirectory) {
  name = newName;
  directory = newDirectory;
}

void File_record::Get_Path(std::wstring &out) const {
  out.clear();
  if (directory != nullptr) {
    directory->Get_Path(out);
  }
  // An empty directory path gets no separator, so a file there is "a.txt" and not "\a.txt".
  if (!out.empty()) {
    out += L'\\';
  }
  out += name;
}
