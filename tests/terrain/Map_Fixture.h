/*
 * Base class for tests that read game files: a test writes files into a temporary folder and
 * mounts it, and a mounted folder is taken down again after the test. Pcx8 builds image bytes that
 * the second Write can store.
 */
#pragma once

#include "core/Game_file_manager.h"
#include "tests/Test_Paths.h"
#include "tests/core/Temp_Directory.h"
#include "tests/v/Bitmap_Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A data area in a temporary folder, mounted as the game's files.
class Map_Fixture : public ::testing::Test {
 protected:
  void TearDown() override {
    if (mounted) {
      Delete_Game_File_Manager();
    }
  }
  void Write(const std::string &relative, const std::string &contents) {
    root.Write("data.pmp/" + relative, contents);
  }
  void Write(const std::string &relative, const std::vector<uint8_t> &bytes) {
    Write(relative, std::string(bytes.begin(), bytes.end()));
  }
  void Mount() {
    // A fatal assertion leaves just this method, so after a failed start mounted stays false and
    // TearDown leaves the manager alone.
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    mounted = true;
  }
  // An 8-bit run-length image whose palette entry i is not grey i.
  static std::vector<uint8_t> Pcx8(const uint32_t width, const uint32_t height,
                                   const std::function<uint8_t(uint32_t, uint32_t)> &pixel) {
    using namespace bitmap_fixtures;
    // Lines are padded to an even length: a width of 7 gives 8 bytes, the last one 0.
    const uint32_t line = width + (width & 1);
    std::vector<uint8_t> bytes = Pcx_Header(width, height, 1, line);
    for (uint32_t y = 0; y < height; y++) {
      for (uint32_t x = 0; x < line; x++) {
        const uint8_t value = x < width ? pixel(x, y) : 0;
        // A byte from 0xC0 up would read as a run count, so it goes out as a run of one: 0xC1,
        // then the value.
        if (value >= 0xC0) {
          bytes.push_back(0xC1);
        }
        bytes.push_back(value);
      }
    }
    Append_Pcx_Palette(bytes);
    return bytes;
  }

  Temp_Directory root;
  bool mounted = false;
};
