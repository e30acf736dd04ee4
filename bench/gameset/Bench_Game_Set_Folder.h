#pragma once

#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// A bench's own game set, written as "Quellvane Game Set\\Bench.gsf" into a
// fresh folder's "data.pmp", mounted and loaded; unloaded and deleted when
// the holder goes. Objects made from it must go first, so declare the folder
// before them.
class Bench_Game_Set_Folder {
 public:
  Bench_Game_Set_Folder(const char *const prefix, const std::string &text) {
    std::string folderTemplate = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    folder = mkdtemp(folderTemplate.data());
    const std::filesystem::path root = folder / "data.pmp" / "Quellvane Game Set";
    std::filesystem::create_directories(root);
    std::ofstream(root / "Bench.gsf", std::ios::binary) << text;
    loaded = Game_file_manager::Start(folder.wstring()) == Game_file_manager::MOUNTED &&
             Game_Set::Load_Or_Reuse("Quellvane Game Set\\Bench.gsf");
  }
  ~Bench_Game_Set_Folder() {
    Game_Set::Unload();
    Delete_Game_File_Manager();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  Bench_Game_Set_Folder(const Bench_Game_Set_Folder &) = delete;
  Bench_Game_Set_Folder &operator=(const Bench_Game_Set_Folder &) = delete;

  bool Is_Loaded() const { return loaded; }
  const std::filesystem::path &Folder() const { return folder; }

 private:
  std::filesystem::path folder;
  bool loaded = false;
};
