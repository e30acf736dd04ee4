#pragma once

#include "orders/Tile_Region.h"
#include "terrain/Landscape_Tile_Keeper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Server_Landscape;
struct Landscape_Tile;

// What both region maps share: tiles labelled block by block into connected
// regions of one class, the regions' neighbour bookkeeping and the lookup of
// a position's region. The kinds say which tiles are of one class, which new
// regions start blocked and which diagonal links are open.
class Region_Map : public Landscape_Tile_Keeper {
 public:
  // Regions never reach across a block border, which bounds the labelling's
  // work per block on very large grids.
  static constexpr int32_t BLOCK_SIZE = 1000;

  Region_Map() = default;
  Region_Map(const Region_Map &) = delete;
  Region_Map &operator=(const Region_Map &) = delete;
  ~Region_Map() override { Leave(*this); }

  // Drops the regions when they were built from the landscape.
  void Let_Go(const Server_Landscape &source) override;

  // Frees every region and the grid; every query answers "none" afterwards.
  virtual void Clear();

  // The region id at a world position; -1 outside the grid (and for
  // positions that are not numbers).
  int32_t Region_At(float x, float z) const;
  // Null for an id without a record.
  const Tile_Region *Region_By_Id(int32_t id) const;
  const std::map<int32_t, std::unique_ptr<Tile_Region>> &Regions() const { return regions; }
  // The id of the tile at a column and row; -1 outside the grid.
  int32_t Region_Id_Of_Tile(int32_t column, int32_t row) const;
  int32_t Block_Width() const { return blockWidth; }
  int32_t Block_Height() const { return blockHeight; }
  // The columns and rows the queries answer for; 0 while empty.
  int32_t Columns() const { return columns; }
  int32_t Rows() const { return rows; }
  // The landscape the map was built from; null while empty.
  const Server_Landscape *Landscape() const { return landscape; }

 protected:
  // Labels the landscape's tiles, merges, and gives every region its
  // neighbours and totals. Drops whatever the map held.
  void Build_Regions(Server_Landscape &source);

  // Two tiles may share a region only when they are of one class.
  virtual bool Same_Class(const Landscape_Tile &a, const Landscape_Tile &b) const = 0;
  virtual bool Starts_Blocked(const Landscape_Tile &first) const = 0;
  // Both tiles beside the shared corner of a diagonal pair let it through.
  virtual bool Corner_Open(const Landscape_Tile &a, const Landscape_Tile &b) const = 0;

  Tile_Region *Find_Region(int32_t id) const;
  Server_Landscape *Source() const { return landscape; }

 private:
  void Label_Block(int32_t x0, int32_t z0, int32_t x1, int32_t z1);
  void Merge_Block(int32_t x0, int32_t z0, int32_t x1, int32_t z1);
  int32_t Label_Of(int32_t x, int32_t z, int32_t x0, int32_t z0, int32_t x1, int32_t z1) const;
  void Merge(int32_t a, int32_t b);
  void Move_Tiles(Tile_Region &from, Tile_Region &into);
  void List_Neighbours(Tile_Region &region);
  void Note_Adjacent(Tile_Region &region, Landscape_Tile *tile, int32_t x, int32_t z, int32_t dx, int32_t dz);
  void Total(Tile_Region &region) const;
  int32_t &Cell(int32_t x, int32_t z) { return grid[static_cast<size_t>(z) * columns + static_cast<size_t>(x)]; }
  int32_t Cell(int32_t x, int32_t z) const { return grid[static_cast<size_t>(z) * columns + static_cast<size_t>(x)]; }

  std::map<int32_t, std::unique_ptr<Tile_Region>> regions;
  std::vector<int32_t> grid;
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t blockWidth = BLOCK_SIZE;
  int32_t blockHeight = BLOCK_SIZE;
  int32_t nextId = 1;
  Server_Landscape *landscape = nullptr;
};
