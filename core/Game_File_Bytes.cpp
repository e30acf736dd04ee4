/*
 * Copies a whole game file into a byte vector, using a temporary view of its contents.
 */
#include "core/Game_File_Bytes.h"

#include "core/File.h"
#include "core/File_Contents_View.h"
#include "core/Game_file_manager.h"

#include <memory>

bool Read_Game_File_Bytes(const std::string_view name, std::vector<uint8_t> &bytes) {
  bytes.clear();
  Game_file_manager *const manager = Game_file_manager::Get();
  File *const file = manager == nullptr ? nullptr : manager->Open_Narrow(name, false, true, false, false, false);
  if (file == nullptr) {
    return false;
  }
  const uint32_t size = file->Get_Size();
  // An empty file succeeds without a view, so a missing view always means failure below.
  bool read = size == 0;
  if (!read) {
    const std::unique_ptr<File_Contents_View> view = file->Create_View(size, 0);
    if (view != nullptr && view->Get_Data() != nullptr) {
      bytes.assign(view->Get_Data(), view->Get_Data() + size);
      read = true;
    }
  }
  // Reached on success and failure alike, after the view has been destroyed.
  file->Release();
  return read;
}
