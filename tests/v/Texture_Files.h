/*
 * Builds a throwaway data folder, starts the game's file manager on it, and stops the manager when
 * the object goes. Callers check Mounted() first, then write or remove files by a name relative to
 * data.pmp.
 */
#pragma once

#include "core/Game_file_manager.h"
#include "tests/core/Temp_Directory.h"

#include <cstdint>
#include <filesystem>
#include <string>

// Texture files in a temporary data folder that the game's file manager
// serves while the object lives.
class Texture_Files {
 public:
  Texture_Files() {
    root.Write("data.pmp/Readme.txt", "test textures");
    mounted = Game_file_manager::Start(root.Wide()) == Game_file_manager::MOUNTED;
  }
  // Runs before root is destroyed, so the manager is stopped while its folder object still exists.
  ~Texture_Files() { Delete_Game_File_Manager(); }
  Texture_Files(const Texture_Files &) = delete;
  Texture_Files &operator=(const Texture_Files &) = delete;

  bool Mounted() const { return mounted; }

  void Write(const std::string &name, const std::string &bytes) const { root.Write("data.pmp/" + name, bytes); }
  void Remove(const std::string &name) const { std::filesystem::remove(root.path / "data.pmp" / name); }
  // An uncompressed 24-bit ".tga" of one colour (0xRRGGBB), rows from the top.
  void Write_Tga(const std::string &name, const uint32_t width, const uint32_t height, const uint32_t rgb) const {
    std::string bytes(18, '\0');
    bytes[2] = 2;
    // Sizes take two bytes, low byte first: a width of 300 is stored as 0x2C, 0x01.
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (uint32_t i = 0; i < width * height; ++i) {
      // Pixels go blue, green, red: 0x112233 is stored as 0x33, 0x22, 0x11.
      bytes.push_back(static_cast<char>(rgb & 0xFF));
      bytes.push_back(static_cast<char>((rgb >> 8) & 0xFF));
      bytes.push_back(static_cast<char>((rgb >> 16) & 0xFF));
    }
    root.Write("data.pmp/" + name, bytes);
  }

 private:
  Temp_Directory root;
  bool mounted = false;
};
