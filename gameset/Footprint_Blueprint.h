#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"
#include "terrain/Footprint_Tile.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Ground_Height_Query;

// The tiles that a building stands on and what it does to each, the offset
// between the building's position and its tiles, how uneven the ground under
// it may be and the corners from which its walls are laid. Computations
// write the one program-wide Footprint_Placement_State.
class Footprint_Blueprint : public Named_Blueprint {
 public:
  // Entries of each wall-origin corner.
  enum Wall_Origin_Entry : int32_t { WALL_ORIGIN_MAX = 0, WALL_ORIGIN_DEFAULT = 1, WALL_ORIGIN_MIN = 2 };
  using Wall_Origin = std::array<Tile_Coordinate, 3>;

  static constexpr float DEFAULT_MAX_FOUNDATION_HEIGHT_DIFFERENTIAL = 3.5f;

  explicit Footprint_Blueprint(Text_File_Parser &parser);

  const char *Get_Type_Name() const override { return "Footprint"; }
  // TILE_OFFSET blocks, ORIGIN, MAX_FOUNDATION_HEIGHT_DIFFERENTIAL and the
  // three WALL_ORIGIN words, then the named blueprint's keywords.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // The offset turned to a facing; a facing off the four grid directions
  // leaves it as it is.
  static Tile_Coordinate Rotate(Tile_Coordinate offset, float facing);

  // The tiles covered at a position and facing, with the extent and base
  // tile in the placement state. The origin offset is not applied here.
  void Compute_Tiles(const Vec3<float> &position, float facing);
  // The wall's end tiles from the default wall origins widened by the wall
  // extension, kept inside the landscape's playable tiles.
  void Compute_Wall_End_Tiles(float facing) const;
  // Widens or narrows the wall extension by step, within the range the wall
  // origins allow; a step of 0 resets it. Returns the extension.
  int32_t Adjust_Wall_Extension(int32_t step) const;
  // The wall anchor at the centre of the tile where a wall run starts, on
  // the ground as the client's scene has it (height 0 without one).
  void Compute_Placement_Client(const Vec3<float> &position, float facing, const Ground_Height_Query *scene);
  // As on the client, the anchor first moved by the origin of the building's
  // footprint (none when null), on the server's landscape.
  void Compute_Placement_Server(const Vec3<float> &position, float facing, const Footprint_Blueprint *buildingFootprint,
                                const Ground_Height_Query &landscape);
  void Add_Origin_Offset(Vec3<float> &position, float facing) const;
  void Remove_Origin_Offset(Vec3<float> &position, float facing) const;
  void Clear_Tiles();

  // The placement checks of a building of the type over the tiles at the
  // position and facing, for the candidate the city manager recorded. The
  // client lays a green or red decal on each tile and writes the reason of
  // a refusal into the message, when given; the server stops at the first
  // failure and is given the placing player's city manager; refusalKey,
  // when given, receives the message key of its refusal (null on success).
  bool Check_Building_Placement(const Vec3<float> &position, float facing, std::wstring *message,
                                int32_t buildingType);
  bool Check_Tiles(const Vec3<float> &position, float facing, int32_t buildingType, int32_t cityManager,
                   const char **refusalKey = nullptr);
  // Whether a civic building over the last computed tiles reaches out of the
  // player's cities; every other type never does.
  bool Extends_Beyond_Cities_Client(int32_t buildingType) const;
  bool Extends_Beyond_Cities_Server(int32_t buildingType, int32_t cityManager) const;
  // Adds the tile, and its neighbours that lie on the landscape's playable
  // tiles, to the placement state's lists of registered tiles.
  static void Register_Tiles(Tile_Coordinate tile);

  const std::vector<Footprint_Tile> &Get_Tiles() const { return tiles; }
  // Parallel to Get_Tiles: the result of the last Compute_Tiles.
  const std::vector<Tile_Coordinate> &Get_Computed_Tiles() const { return computedTiles; }
  // The offset in world x (x) and world z (y).
  const Vec2<float> &Get_Origin() const { return origin; }
  float Get_Max_Foundation_Height_Differential() const { return maxFoundationHeightDifferential; }
  const Wall_Origin &Get_Wall_Origin_Top_Left() const { return wallOriginTopLeft; }
  const Wall_Origin &Get_Wall_Origin_Bottom_Right() const { return wallOriginBottomRight; }

  static inline Named_Blueprint_Mapper<Footprint_Blueprint> Registry;

 private:
  void Parse_Tile_Offset(Text_File_Parser &parser);
  // Reads the block up to END_TILE_OFFSET; false when the file ends first.
  static bool Parse_Tile_Block(Text_File_Parser &parser, Footprint_Tile &tile);
  static void Parse_Tile_Keyword(Text_File_Parser &parser, Footprint_Tile &tile);
  void Parse_Wall_Origin(Text_File_Parser &parser, Wall_Origin_Entry entry);
  bool Has_Tile_At(Tile_Coordinate offset) const;
  // Stores an integer read from the file as a tile coordinate; one that
  // does not fit makes the footprint invalid.
  bool Store_Coordinate(int32_t value, int16_t &coordinate);
  void Compute_Wall_Anchor(float facing, const Footprint_Blueprint *originFootprint, const Ground_Height_Query *heights);

  std::vector<Tile_Coordinate> computedTiles;
  Wall_Origin wallOriginTopLeft;
  Wall_Origin wallOriginBottomRight;
  float maxFoundationHeightDifferential = DEFAULT_MAX_FOUNDATION_HEIGHT_DIFFERENTIAL;
  Vec2<float> origin = {0.0f, 0.0f};
  std::vector<Footprint_Tile> tiles;
};
