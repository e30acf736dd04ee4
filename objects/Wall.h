#pragma once

#include "core/Vec3.h"
#include "terrain/Footprint_Tile.h"
#include "v/Structures/Renderable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Building_Blueprint;
class Server_Side_Object;

// A player's wall planner: which building blueprints make the pieces of
// each wall style, which style the player builds with, and how a wall
// dragged between two cells of the 5-unit tile grid is laid out piece by
// piece. Every wall piece is an ordinary building of the game set standing
// on one cell; the blueprints of the eleven styles are looked up once while
// any wall exists and shared by all.
class Wall {
 public:
  // The columns of a style: the piece kinds.
  enum Piece_Kind : int32_t {
    GATEHOUSE = 0,
    STRAIGHT = 1,
    CORNER_IN = 2,
    CORNER_OUT = 3,
    CROSS_PIECE = 4,
    TOWER = 5,
    TOWER_CORNER_IN = 6,
    TOWER_CORNER_OUT = 7,
  };
  static constexpr int32_t PIECE_KINDS = 8;
  // Even styles are the foundations of the built style after them; the
  // last has no partner.
  static constexpr int32_t STYLES = 11;
  // The four headings a piece may have. A straight piece at 0 or PI runs
  // along x, at HALF_PI or THREE_HALVES_PI along z.
  static constexpr float PI = 3.14159265f;
  static constexpr float HALF_PI = 1.57079633f;
  static constexpr float THREE_HALVES_PI = 4.71238898f;

  // One piece waiting to be built on one cell.
  struct Segment {
    Building_Blueprint *piece = nullptr;
    Tile_Coordinate cell;
    float pitch = 0.0f;
    float heading = 0.0f;
    // The centre of the cell, at height 0.
    Vec3<float> position = {0.0f, 0.0f, 0.0f};
    // What was built for it; null until then, also when nothing could be.
    Server_Side_Object *building = nullptr;
    // The client's preview model of the piece; null until shown. It leaves
    // the scene with the segment.
    std::unique_ptr<Renderable> preview;
  };

  // Selects style 0.
  Wall();
  // The last wall lets the shared blueprints go.
  virtual ~Wall();
  Wall(const Wall &) = delete;
  Wall &operator=(const Wall &) = delete;

  // A style outside the table builds with style 0 and answers false.
  bool Select_Style(int32_t style);
  int32_t Selected_Style() const { return selectedStyle; }
  // The selected style's piece of that kind; null when the game set lacks it.
  Building_Blueprint *Piece(Piece_Kind kind) const { return pieces[kind]; }

  // The first style that has the blueprint as one of its pieces, and its
  // kind there; -1 when no style has it. Read from the game set at each ask,
  // so that no wall need exist.
  static int32_t Find_Style_Of_Piece(const Building_Blueprint *blueprint, Piece_Kind *kind = nullptr);
  // The game set's piece of that kind in that style; null off the table or
  // when the game set lacks it.
  static Building_Blueprint *Style_Piece(int32_t style, Piece_Kind kind);
  // Styles come in pairs, the foundations of a style before the style
  // itself: the piece of the same kind in the pair's built style, or in its
  // foundation style. The piece itself when it is already there.
  static Building_Blueprint *Next_Row_Piece(int32_t style, Piece_Kind kind);
  static Building_Blueprint *Previous_Row_Piece(int32_t style, Piece_Kind kind);

  // A straight, corner or cross piece of any style: what a wall repair
  // mends. Gatehouses and towers are not.
  static bool Is_Wall_Section(const Building_Blueprint *blueprint);

  // Asked of each cell a filtered run would take, by the cities' code that
  // walks a footprint along the grid.
  class Filter {
   public:
    virtual ~Filter() = default;
    // is_end: the first or the last cell of the run.
    virtual bool Accept(Tile_Coordinate cell, float heading, bool isEnd) = 0;
  };

  // What joins a cell: the blueprint of the player's own building already
  // on it (null: none) and the pieces of the four neighbours, N0 (x, z + 1),
  // N1 (x, z - 1), N2 (x + 1, z) and N3 (x - 1, z); null for an empty slot.
  struct Neighbourhood {
    const Building_Blueprint *building = nullptr;
    struct Slot {
      const Building_Blueprint *piece = nullptr;
      float pitch = 0.0f;
      float heading = 0.0f;
    };
    std::array<Slot, 4> slots{};
  };
  static constexpr std::array<Tile_Coordinate, 4> NEIGHBOUR_OFFSETS = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
  struct Choice {
    // Null when the style has no such piece, or the building on the cell is
    // a tower.
    Building_Blueprint *piece = nullptr;
    float pitch = 0.0f;
    float heading = 0.0f;
  };
  // The piece and heading that join a cell to its count of neighbours:
  // one continues the neighbour's wall, two make a straight piece or a
  // corner that meets both (a cross piece when none does), three or four a
  // cross piece. The piece is of the style of the building on the cell,
  // else of the selected style. False for a count outside 1 to 4, and for
  // one neighbour that does not run towards the cell.
  bool Choose_Piece(const Neighbourhood &around, int32_t count, Choice &choice) const;

  // The foundation of a built piece: the same kind in the style before it;
  // null for a piece of no built style.
  static Building_Blueprint *Foundation_Of(const Building_Blueprint *blueprint);
  // The built form of a foundation piece: the same kind in the style after
  // it; anything else is its own built form.
  static const Building_Blueprint *Built_Form_Of(const Building_Blueprint *blueprint);
  static bool Is_Tower(const Building_Blueprint *blueprint);

  // Plans a wall between two cells: one straight run when they share a row
  // or column, else an L of two runs whose meeting cell becomes a corner.
  // facing turns every piece a half turn. A single cell takes a piece
  // without asking Can_Place.
  void Lay_Out(Tile_Coordinate from, Tile_Coordinate to, bool facing);
  // One straight run, both ends included; nothing for cells that differ in
  // both coordinates or are one. A cell that cannot take a piece blocks the
  // run there; with a filter, the ends that cannot are skipped instead, and
  // every corner turns outward.
  void Lay_Out_Segment(Tile_Coordinate from, Tile_Coordinate to, float heading, Filter *filter = nullptr);
  const std::vector<Segment> &Pending() const { return pending; }
  // Cells the last lay-out found no room on, in order.
  const std::vector<Tile_Coordinate> &Blocked_Cells() const { return blocked; }
  // Hands each blocked cell, in order, to the kind's handling.
  void Report_Blocked_Cells();
  // The first planned piece on each cell is dropped.
  void Unqueue_Cells(const std::vector<Tile_Coordinate> &cells);
  // Forgets the planned pieces and blocked cells.
  virtual void Reset();
  // Tests and shows the planned pieces again; nothing here.
  virtual void Re_Evaluate() {}

 protected:
  // Whether a new piece may stand on the cell with that heading.
  virtual bool Can_Place(float heading, Tile_Coordinate cell, Building_Blueprint *piece) = 0;
  // A cell the lay-out found taken; nothing here.
  virtual void Handle_Blocked_Cell(Tile_Coordinate cell);
  std::vector<Segment> &Pending_Segments() { return pending; }
  Segment *Find_Pending(Tile_Coordinate cell);

 private:
  static bool Is_Of_Kind(const Building_Blueprint *blueprint, Piece_Kind kind);
  // 0 for PI, 1 for 0, 2 for HALF_PI, 3 for THREE_HALVES_PI; -1 for a
  // heading that is none of them.
  static int32_t Heading_Code(float heading);
  static float Turned_Half(float heading);
  void Join_At(Segment &segment, float heading, bool filtered);
  void Append(Tile_Coordinate cell, float heading);
  // 0 wall, 1 corner in, 2 corner out, 3 cross piece.
  Building_Blueprint *Piece_Of_Kind(const Neighbourhood &around, Piece_Kind kind) const;

  std::array<Building_Blueprint *, PIECE_KINDS> pieces{};
  int32_t selectedStyle = -1;
  std::vector<Segment> pending;
  std::vector<Tile_Coordinate> blocked;
  // Set while the run that arrives at a corner turns inward.
  bool innerCorner = false;
};
