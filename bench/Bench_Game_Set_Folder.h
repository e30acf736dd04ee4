#pragma once

#include "Bench_Temp_Folder.h"

#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

// A bench's own game set, written as "Quellvane Game Set\\Bench.gsf" into a
// fresh folder's "data.pmp" beside the empty files it names (model and
// animation files a bench's models stand in for), mounted and loaded with
// the given services; unloaded and deleted when the holder goes. Objects
// made from it must go first, so declare the folder before them, and the
// services before the folder.
class Bench_Game_Set_Folder {
 public:
  Bench_Game_Set_Folder(const char *const prefix, const std::string &text,
                        const std::initializer_list<const char *> emptyFiles = {},
                        Game_Set_Services *const services = nullptr)
      : temp(prefix) {
    const std::filesystem::path root = temp.Path() / "data.pmp" / "Quellvane Game Set";
    std::error_code error;
    std::filesystem::create_directories(root, error);
    std::ofstream(root / "Bench.gsf", std::ios::binary) << text;
    for (const char *const file : emptyFiles) {
      std::filesystem::create_directories((root / file).parent_path(), error);
      std::ofstream(root / file, std::ios::binary);
    }
    if (services != nullptr) {
      Game_Set::Set_Services(services);
      ownServices = true;
    }
    loaded = temp.Is_Made() && Game_file_manager::Start(temp.Path().wstring()) == Game_file_manager::MOUNTED &&
             Game_Set::Load_Or_Reuse("Quellvane Game Set\\Bench.gsf");
  }
  ~Bench_Game_Set_Folder() {
    Game_Set::Unload();
    if (ownServices) {
      Game_Set::Set_Services(nullptr);
    }
    Delete_Game_File_Manager();
  }
  Bench_Game_Set_Folder(const Bench_Game_Set_Folder &) = delete;
  Bench_Game_Set_Folder &operator=(const Bench_Game_Set_Folder &) = delete;

  bool Is_Loaded() const { return loaded; }
  const std::filesystem::path &Folder() const { return temp.Path(); }

 private:
  Bench_Temp_Folder temp;
  bool loaded = false;
  bool ownServices = false;
};
