#pragma once

#include "core/Game_file_manager.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder of a bench's own under the system's temporary folder,
// deleted with everything in it when the holder goes. Path() is empty when
// no folder could be made.
class Bench_Temp_Folder {
 public:
  explicit Bench_Temp_Folder(const char *const prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(name.data()) != nullptr) {
      path = name;
    }
  }
  ~Bench_Temp_Folder() {
    if (!path.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  }
  Bench_Temp_Folder(const Bench_Temp_Folder &) = delete;
  Bench_Temp_Folder &operator=(const Bench_Temp_Folder &) = delete;

  bool Is_Made() const { return !path.empty(); }
  const std::filesystem::path &Path() const { return path; }

  // Mounts the built demo data of dataFolder as this folder's "data.pmp"
  // (a link, not a copy). Answers what went wrong, or an empty text.
  std::string Mount_Demo_Data(const char *const dataFolder) const {
    if (path.empty()) {
      return "no temporary folder";
    }
    std::error_code error;
    std::filesystem::create_symlink(std::filesystem::path(dataFolder) / "data.pmp", path / "data.pmp", error);
    if (Game_file_manager::Start(path.wstring()) != Game_file_manager::MOUNTED) {
      return "the demo data does not mount from " + std::string(dataFolder);
    }
    return {};
  }

 private:
  std::filesystem::path path;
};
