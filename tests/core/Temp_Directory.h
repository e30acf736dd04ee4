#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes.
class Temp_Directory {
 public:
  Temp_Directory() {
    std::string templateName = (std::filesystem::temp_directory_path() / "qv-files-XXXXXX").string();
    const char *const made = mkdtemp(templateName.data());
    path = made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
  }
  ~Temp_Directory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  Temp_Directory(const Temp_Directory &) = delete;
  Temp_Directory &operator=(const Temp_Directory &) = delete;

  std::wstring Wide() const { return path.wstring(); }

  // Writes a file below the directory (relative path with '/'), making its folders.
  void Write(const std::string &relative, const std::string &contents) const {
    const std::filesystem::path file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
  }
  std::string Read(const std::string &relative) const {
    std::ifstream in(path / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string &relative) const { return std::filesystem::exists(path / relative); }
  // Every entry of a folder below the directory ("" for itself), dot names
  // included, sorted.
  std::vector<std::string> Entries(const std::string &relative) const {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(path / relative)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path path;
};
