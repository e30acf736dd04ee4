#pragma once

#include "terrain/Editor_Zone_Set.h"
#include "terrain/Lake_Seed_List.h"
#include "terrain/Scenario_Heightmap.h"
#include "terrain/Scenario_Terrain.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Everything a scenario file says of its map.
struct Scenario_Data {
  enum Slot : size_t {
    SCENARIO_FILE,
    TEXTURE_DATABASE,
    TERRAIN_FILE,
    HEIGHTMAP,
    MINIMAP,
    ZONES_FILE,
    MISSION_OBJECTIVES,
    SLOT_COUNT,
  };

  struct File_Slot {
    // The name part of the full path, without directory and extension.
    std::string title;
    std::string path;
    std::string fullPath;
  };

  // A 32-bit colour with red in bits 16-23, green 8-15 and blue 0-7.
  static constexpr uint32_t Rgb(const uint32_t red, const uint32_t green, const uint32_t blue) {
    return (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
  }

  std::unique_ptr<Scenario_Terrain> terrain;
  std::unique_ptr<Scenario_Heightmap> heightmap;
  Lake_Seed_List lakes;
  // Read only with side data.
  std::unique_ptr<Editor_Zone_Set> zoneSet;
  int32_t width = 0;
  int32_t height = 0;
  float version = 4.0f;
  bool unread = true;
  float sunVector[3] = {0.0f, 1.0f, 1.0f};
  uint32_t sunColour = Rgb(255, 255, 255);
  float heightScaleFactor = 1.0f;
  uint32_t fogColour = Rgb(159, 197, 230);
  // Names in a scenario are relative to the data areas, so the base is empty.
  std::string baseDirectory;
  int32_t edgeWidth = 0;
  std::array<File_Slot, SLOT_COUNT> slots;
  std::string skyTexturesDirectory = "Maps\\Sky Textures\\Bright Cloudy Blue Sky\\";
};
