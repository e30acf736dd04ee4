/*
 * Plans walls on the cell grid and picks the blueprint and heading of their pieces. The names in
 * STYLE_TABLE are resolved into pieceTables, which the living Wall objects share, and Select_Style
 * copies one style of them into pieces. Lay_Out turns two cells into one or two straight runs;
 * Lay_Out_Segment queues free cells in pending, notes others in blocked, and lets Join_At bend a
 * piece where runs meet. Choose_Piece instead fits one cell to the pieces around it. Is_Of_Kind,
 * Foundation_Of and Built_Form_Of read pieceTables, so they find nothing unless a Wall is alive.
 */
#include "objects/Wall.h"

#include "gameset/Building_Blueprint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

using Style_Row = std::array<const char *, Wall::PIECE_KINDS>;

// Columns: gatehouse, wall, corner in, corner out, cross piece, tower,
// tower corner in, tower corner out. One name may stand in several styles:
// they then share the blueprint.
constexpr std::array<Style_Row, Wall::STYLES> STYLE_TABLE = {{
    {"Stockade Gatehouse Foundation", "Stockade Foundation", "Stockade Corner In Foundation",
     "Stockade Corner Out Foundation", "Stockade Cross Piece Foundation", "Unaligned Tower Stone Foundation",
     "Unaligned Tower Stone Corner In Foundation", "Unaligned Tower Stone Corner Out Foundation"},
    {"Stockade Gatehouse", "Stockade", "Stockade Corner In", "Stockade Corner Out", "Stockade Cross Piece",
     "Unaligned Tower Stone", "Unaligned Tower Stone Corner In", "Unaligned Tower Stone Corner Out"},
    {"Unaligned Gatehouse Foundation", "Unaligned Wall Foundation", "Unaligned Wall Corner In Foundation",
     "Unaligned Wall Corner Out Foundation", "Unaligned Wall Cross Piece Foundation",
     "Unaligned Tower Stone Foundation", "Unaligned Tower Stone Corner In Foundation",
     "Unaligned Tower Stone Corner Out Foundation"},
    {"Unaligned Gatehouse Open", "Unaligned Wall", "Unaligned Wall Corner In", "Unaligned Wall Corner Out",
     "Unaligned Wall Cross Piece", "Unaligned Tower Stone", "Unaligned Tower Stone Corner In",
     "Unaligned Tower Stone Corner Out"},
    {"Technological Gatehouse Foundation", "Technological Wall Foundation",
     "Technological Wall Corner In Foundation", "Technological Wall Corner Out Foundation",
     "Technological Wall Cross Piece Foundation", "Technological Tower Stone Foundation",
     "Technological Tower Stone Corner In Foundation", "Technological Tower Stone Corner Out Foundation"},
    {"Technological Gatehouse Open", "Technological Wall", "Technological Wall Corner In",
     "Technological Wall Corner Out", "Technological Wall Cross Piece", "Technological Tower Stone",
     "Technological Tower Stone Corner In", "Technological Tower Stone Corner Out"},
    {"Celestial Gatehouse Foundation", "Celestial Wall Foundation", "Celestial Wall Corner In Foundation",
     "Celestial Wall Corner Out Foundation", "Celestial Wall Cross Piece Foundation", "Celestial Tower Foundation",
     "Celestial Tower Corner In Foundation", "Celestial Tower Corner Out Foundation"},
    {"Celestial Gatehouse Open", "Celestial Wall", "Celestial Wall Corner In", "Celestial Wall Corner Out",
     "Celestial Wall Cross Piece", "Celestial Tower", "Celestial Tower Corner In", "Celestial Tower Corner Out"},
    {"Unaligned Gatehouse Open", "Palings Foundation", "Palings Foundation", "Palings Foundation",
     "Palings Foundation", "Unaligned Tower Stone Foundation", "Unaligned Tower Stone Corner In Foundation",
     "Unaligned Tower Stone Corner Out Foundation"},
    {"Unaligned Gatehouse Open", "Palings", "Palings", "Palings", "Palings", "Unaligned Tower Stone",
     "Unaligned Tower Stone Corner In", "Unaligned Tower Stone Corner Out"},
    {"Unaligned Gatehouse Open", "Small Wall", "Small Wall Corner In", "Small Wall Corner Out", "Small Wall",
     "Unaligned Tower Stone Foundation", "Unaligned Tower Stone Corner In Foundation",
     "Unaligned Tower Stone Corner Out Foundation"},
}};

// The blueprints of the table, by kind and style; null where the game set
// has no building of the name.
using Piece_Tables = std::array<std::array<Building_Blueprint *, Wall::STYLES>, Wall::PIECE_KINDS>;

// Indexed by kind and then style, the reverse of STYLE_TABLE, so that Is_Of_Kind can walk all
// styles of one kind as a single row.
Piece_Tables pieceTables{};
int32_t liveWalls = 0;

// A run arriving at a planned piece, by the heading code of the piece (row)
// and of the run (column): two runs along one line stay straight, a run
// across makes a corner, and opposite headings of one axis do not meet.
struct Joint {
  bool joins;
  Wall::Piece_Kind kind;
  // Without and with the inner-corner flag.
  float outerHeading;
  float innerHeading;
};
constexpr float P = Wall::PI;
constexpr float H = Wall::HALF_PI;
constexpr float T = Wall::THREE_HALVES_PI;
// The headings here are never used, because Join_At leaves as soon as joins is false.
constexpr Joint NONE = {false, Wall::STRAIGHT, -1.0f, -1.0f};
constexpr Joint Straight(const float heading) { return {true, Wall::STRAIGHT, heading, heading}; }
constexpr Joint Corner(const float outer, const float inner) { return {true, Wall::CORNER_OUT, outer, inner}; }
// Rows and columns follow the codes of Heading_Code: pi, 0, pi/2, 3pi/2. A planned piece at
// heading 0 (row 1) met by a run at pi/2 (column 2) gives Corner(T, H): an outer corner at 3pi/2
// or an inner one at pi/2.
constexpr std::array<std::array<Joint, 4>, 4> JOINTS = {{
    {Straight(P), NONE, Corner(0.0f, P), Corner(H, T)},
    {NONE, Straight(0.0f), Corner(T, H), Corner(P, 0.0f)},
    {Corner(0.0f, P), Corner(T, H), Straight(H), NONE},
    {Corner(H, T), Corner(P, 0.0f), NONE, Straight(T)},
}};

constexpr float CELL_SIZE = 5.0f;

void Load_Piece_Tables() {
  for (int32_t style = 0; style < Wall::STYLES; ++style) {
    for (int32_t kind = 0; kind < Wall::PIECE_KINDS; ++kind) {
      pieceTables[kind][style] = Building_Blueprint::Registry.Find_By_Name(STYLE_TABLE[style][kind]);
    }
  }
}

}  // namespace

Wall::Wall() {
  // The first Wall fills the tables, and must do so before Select_Style copies from them. Later
  // ones reuse them, so a blueprint registered in the meantime stays out of the tables until the
  // last Wall is gone and a new one is made.
  if (liveWalls++ == 0) {
    Load_Piece_Tables();
  }
  Select_Style(0);
}

Wall::~Wall() {
  // With the last Wall gone the tables hold only nulls, and Is_Of_Kind answers false for every
  // blueprint until another Wall is made.
  if (--liveWalls == 0) {
    pieceTables = Piece_Tables{};
  }
}

// An unknown style is replaced by style 0, which is then selected, so a false result does not mean
// that the pieces were left alone. Segments already in pending keep the piece they were given.
bool Wall::Select_Style(int32_t style) {
  if (style == selectedStyle) {
    return true;
  }
  const bool known = style >= 0 && style < STYLES;
  if (!known) {
    style = 0;
  }
  selectedStyle = style;
  for (int32_t kind = 0; kind < PIECE_KINDS; ++kind) {
    pieces[kind] = pieceTables[kind][style];
  }
  return known;
}

// One blueprint can be of several kinds: "Palings" fills the wall, both corner and the cross piece
// columns of its style, so it answers true for four of them.
bool Wall::Is_Of_Kind(const Building_Blueprint *const blueprint, const Piece_Kind kind) {
  if (blueprint == nullptr) {
    return false;
  }
  for (const Building_Blueprint *const piece : pieceTables[kind]) {
    if (piece == blueprint) {
      return true;
    }
  }
  return false;
}

// Searches style by style and returns the first match, so a shared blueprint reports its lowest
// style: "Unaligned Tower Stone" stands in styles 1, 3 and 9 and gives 1. The kind is written only
// on a match.
int32_t Wall::Find_Style_Of_Piece(const Building_Blueprint *const blueprint, Piece_Kind *const kind) {
  if (blueprint == nullptr) {
    return -1;
  }
  for (int32_t style = 0; style < STYLES; ++style) {
    for (int32_t column = 0; column < PIECE_KINDS; ++column) {
      if (Style_Piece(style, static_cast<Piece_Kind>(column)) == blueprint) {
        if (kind != nullptr) {
          *kind = static_cast<Piece_Kind>(column);
        }
        return style;
      }
    }
  }
  return -1;
}

Building_Blueprint *Wall::Style_Piece(const int32_t style, const Piece_Kind kind) {
  if (style < 0 || style >= STYLES || kind < 0 || kind >= PIECE_KINDS) {
    return nullptr;
  }
  // Asks the registry by name rather than reading pieceTables, so this works even while no Wall is
  // alive.
  return Building_Blueprint::Registry.Find_By_Name(STYLE_TABLE[static_cast<size_t>(style)][kind]);
}

// The last style has no partner and stands for itself.
Building_Blueprint *Wall::Next_Row_Piece(const int32_t style, const Piece_Kind kind) {
  // An even style pairs with the odd one after it: 2 becomes 3, while 3 stays 3.
  const bool foundations = style % 2 == 0 && style + 1 < STYLES;
  return Style_Piece(foundations ? style + 1 : style, kind);
}

Building_Blueprint *Wall::Previous_Row_Piece(const int32_t style, const Piece_Kind kind) {
  // The reverse step: 3 becomes 2, and an even style, the unpaired last one included, stays as it
  // is.
  return Style_Piece(style % 2 == 1 ? style - 1 : style, kind);
}

bool Wall::Is_Wall_Section(const Building_Blueprint *const blueprint) {
  return Is_Of_Kind(blueprint, STRAIGHT) || Is_Of_Kind(blueprint, CORNER_IN) || Is_Of_Kind(blueprint, CORNER_OUT) ||
         Is_Of_Kind(blueprint, CROSS_PIECE);
}

// The tolerance takes in headings slightly off an axis: 1.4 is within 0.5 of pi/2 and gives 2.
// Values are not wrapped, so a full turn of about 6.28 gives -1, as does a heading midway between
// two axes. The order of HEADINGS is also the index order of JOINTS and CONNECTIONS and the bit
// order of C_PI to C_THREE, so these must change together.
int32_t Wall::Heading_Code(const float heading) {
  constexpr std::array<float, 4> HEADINGS = {PI, 0.0f, HALF_PI, THREE_HALVES_PI};
  for (size_t code = 0; code < HEADINGS.size(); ++code) {
    if (heading == HEADINGS[code] || std::fabs(heading - HEADINGS[code]) < 0.5f) {
      return static_cast<int32_t>(code);
    }
  }
  return -1;
}

// Compares exactly, so it expects one of the four heading constants; a value merely close to one
// of them falls through to pi/2.
float Wall::Turned_Half(const float heading) {
  if (heading == 0.0f) {
    return PI;
  }
  if (heading == PI) {
    return 0.0f;
  }
  return heading == HALF_PI ? THREE_HALVES_PI : HALF_PI;
}

// Needed between separate plans, since Lay_Out adds to pending and blocked without emptying them.
// The selected style and its pieces stay.
void Wall::Reset() {
  pending.clear();
  blocked.clear();
  innerCorner = false;
}

void Wall::Handle_Blocked_Cell(Tile_Coordinate) {}

void Wall::Report_Blocked_Cells() {
  for (const Tile_Coordinate cell : blocked) {
    Handle_Blocked_Cell(cell);
  }
}

// Drops the first queued segment of each cell; a cell that is not queued is ignored.
void Wall::Unqueue_Cells(const std::vector<Tile_Coordinate> &cells) {
  for (const Tile_Coordinate cell : cells) {
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [cell](const Segment &segment) { return segment.cell == cell; });
    if (found != pending.end()) {
      pending.erase(found);
    }
  }
}

void Wall::Lay_Out(const Tile_Coordinate from, const Tile_Coordinate to, const bool facing) {
  innerCorner = facing;
  // A single cell has no direction, so it is queued here directly; Lay_Out_Segment would return
  // without doing anything.
  if (from == to) {
    Append(from, facing ? PI : 0.0f);
    return;
  }
  if (from.x == to.x || from.z == to.z) {
    Lay_Out_Segment(from, to, from.x == to.x ? (facing ? HALF_PI : THREE_HALVES_PI) : (facing ? PI : 0.0f));
    Report_Blocked_Cells();
    return;
  }
  // Both axes differ, so the wall becomes an L with its longer leg first; equal legs start along
  // z. From (0, 0) to (5, 3) with facing false, the corner is (5, 0), the first run has heading 0,
  // the second pi/2, and innerCorner is false, so the corner becomes an outer one at 3pi/2.
  const int32_t dx = std::abs(int32_t{to.x} - from.x);
  const int32_t dz = std::abs(int32_t{to.z} - from.z);
  const bool sameSigns = (to.x > from.x) == (to.z > from.z);
  Tile_Coordinate corner;
  float first = 0.0f;
  float second = 0.0f;
  if (dx > dz) {
    corner = {to.x, from.z};
    first = facing ? PI : 0.0f;
    second = sameSigns ? HALF_PI : THREE_HALVES_PI;
    // The faced side is the inside of the bend when the second leg goes one way and the outside
    // when it goes the other, so the direction of that leg decides whether the flag is flipped.
    innerCorner = to.z > from.z ? facing : !facing;
  } else {
    corner = {from.x, to.z};
    first = facing ? HALF_PI : THREE_HALVES_PI;
    second = sameSigns ? PI : 0.0f;
    innerCorner = to.x > from.x ? facing : !facing;
  }
  // The second heading above is worked out for facing false; the other facing needs it turned by
  // half, just as the first heading differs by half a turn.
  if (facing) {
    second = Turned_Half(second);
  }
  Lay_Out_Segment(from, corner, first);
  // The corner cell belongs to both runs. The first queues it as a straight piece, and this one
  // finds it in pending and has Join_At turn it into a corner, so the runs must be laid in this
  // order.
  Lay_Out_Segment(corner, to, second);
  Report_Blocked_Cells();
}

void Wall::Lay_Out_Segment(const Tile_Coordinate from, const Tile_Coordinate to, const float heading,
                           Filter *const filter) {
  const bool alongX = from.z == to.z;
  // Only runs of two or more cells along one axis are laid; a diagonal or empty run does nothing.
  if (from == to || (!alongX && from.x != to.x)) {
    return;
  }
  const int32_t start = alongX ? from.x : from.z;
  const int32_t end = alongX ? to.x : to.z;
  const int32_t step = end >= start ? 1 : -1;
  // Both ends are included, in either direction. The loop leaves at the bottom, after the end cell
  // has been handled.
  for (int32_t along = start;; along += step) {
    const Tile_Coordinate cell = alongX ? Tile_Coordinate{static_cast<int16_t>(along), from.z}
                                        : Tile_Coordinate{from.x, static_cast<int16_t>(along)};
    const bool isEnd = along == start || along == end;
    // A cell already in the plan is joined without asking Can_Place or the filter again.
    if (Segment *const planned = Find_Pending(cell)) {
      Join_At(*planned, heading, filter != nullptr);
    } else if (Can_Place(heading, cell, pieces[STRAIGHT])) {
      // A cell the filter refuses is simply skipped: it is neither queued nor noted as blocked.
      if (filter == nullptr || filter->Accept(cell, heading, isEnd)) {
        Append(cell, heading);
      }
    } else if (filter == nullptr || !isEnd) {
      // With a filter, an end cell that cannot be placed is not noted; the cells between the ends
      // still are.
      blocked.push_back(cell);
    }
    if (along == end) {
      break;
    }
  }
}

void Wall::Join_At(Segment &segment, const float heading, const bool filtered) {
  const int32_t row = Heading_Code(segment.heading);
  const int32_t column = Heading_Code(heading);
  // Opposite headings on one axis, or a heading off the four axes, leave the planned piece as it
  // was.
  if (row < 0 || column < 0 || !JOINTS[row][column].joins) {
    return;
  }
  const Joint &joint = JOINTS[row][column];
  Building_Blueprint *piece = pieces[joint.kind];
  if (piece == nullptr) {
    return;
  }
  // A filtered run takes the outer form whatever innerCorner says. Straight joints hold the same
  // heading in both fields, so the choice matters only for corners.
  if (innerCorner && !filtered) {
    segment.heading = joint.innerHeading;
    if (joint.kind == CORNER_OUT) {
      piece = pieces[CORNER_IN];
    }
  } else {
    segment.heading = joint.outerHeading;
  }
  segment.piece = piece;
}

Wall::Segment *Wall::Find_Pending(const Tile_Coordinate cell) {
  for (Segment &segment : pending) {
    if (segment.cell == cell) {
      return &segment;
    }
  }
  return nullptr;
}

void Wall::Append(const Tile_Coordinate cell, const float heading) {
  Segment segment;
  segment.piece = pieces[STRAIGHT];
  segment.cell = cell;
  segment.heading = heading;
  // The centre of the cell at height 0: cell 3 lies at 3 * 5 + 2.5 = 17.5.
  segment.position = {cell.x * CELL_SIZE + CELL_SIZE / 2.0f, 0.0f, cell.z * CELL_SIZE + CELL_SIZE / 2.0f};
  pending.push_back(std::move(segment));
}

bool Wall::Is_Tower(const Building_Blueprint *const blueprint) {
  return Is_Of_Kind(blueprint, TOWER) || Is_Of_Kind(blueprint, TOWER_CORNER_IN) ||
         Is_Of_Kind(blueprint, TOWER_CORNER_OUT);
}

// Looks only through the odd styles and returns the same column of the style before. The lowest
// match wins: "Unaligned Gatehouse Open" is found in style 3 and gives "Unaligned Gatehouse
// Foundation", before style 9, whose partner holds that same open gatehouse. A blueprint in no odd
// style gives null.
Building_Blueprint *Wall::Foundation_Of(const Building_Blueprint *const blueprint) {
  for (int32_t style = 1; style < STYLES - 1; style += 2) {
    for (int32_t kind = 0; kind < PIECE_KINDS; ++kind) {
      if (blueprint != nullptr && pieceTables[kind][style] == blueprint) {
        return pieceTables[kind][style - 1];
      }
    }
  }
  return nullptr;
}

// Unlike Foundation_Of, this hands back the blueprint itself, null included, when no even style
// before the last one holds it.
const Building_Blueprint *Wall::Built_Form_Of(const Building_Blueprint *const blueprint) {
  for (int32_t style = 0; style < STYLES - 1; style += 2) {
    for (int32_t kind = 0; kind < PIECE_KINDS; ++kind) {
      if (blueprint != nullptr && pieceTables[kind][style] == blueprint) {
        return pieceTables[kind][style + 1];
      }
    }
  }
  return blueprint;
}

// When a building is given, its own style decides rather than the selected one. A tower gives
// null, and so does a building that belongs to no style.
Building_Blueprint *Wall::Piece_Of_Kind(const Neighbourhood &around, const Piece_Kind kind) const {
  if (around.building == nullptr) {
    return pieces[kind];
  }
  if (Is_Tower(around.building)) {
    return nullptr;
  }
  const int32_t style = Find_Style_Of_Piece(around.building);
  return style >= 0 ? Style_Piece(style, kind) : nullptr;
}

namespace {

// Sides of a piece, and the heading codes of Wall::Heading_Code as bits.
enum Side : int32_t { PLUS_X, MINUS_X, PLUS_Z, MINUS_Z };
// The bit number is the code from Heading_Code, so one mask can hold several headings at once.
constexpr uint32_t C_PI = 1u << 0;
constexpr uint32_t C_0 = 1u << 1;
constexpr uint32_t C_HALF = 1u << 2;
constexpr uint32_t C_THREE = 1u << 3;

// By class (straight, outer corner, inner corner), the piece's heading code
// and its side: the heading a straight piece there continues the wall with.
constexpr uint32_t CONNECTIONS[3][4][4] = {
    // straight: pi, 0, pi/2, 3pi/2; sides +x, -x, +z, -z
    {{C_PI, C_PI, 0, 0}, {C_0, C_0, 0, 0}, {0, 0, C_HALF, C_HALF}, {0, 0, C_THREE, C_THREE}},
    // outer corner
    {{C_0, 0, C_THREE, 0}, {0, C_PI, 0, C_HALF}, {C_PI, 0, 0, C_THREE}, {0, C_0, C_HALF, 0}},
    // inner corner
    {{C_PI, 0, C_HALF, 0}, {0, C_0, 0, C_THREE}, {C_0, 0, 0, C_HALF}, {0, C_PI, C_THREE, 0}},
};

// The side of a neighbour in slot N0 to N3 that faces the cell.
constexpr Side FACING_SIDE[4] = {MINUS_Z, PLUS_Z, MINUS_X, PLUS_X};

}  // namespace

// The count picks the case, and the slots are read only for 1 and 2. Three or four neighbours give
// a cross piece with the default pitch and heading. A true result can still carry a null piece,
// when Piece_Of_Kind has none to give.
bool Wall::Choose_Piece(const Neighbourhood &around, const int32_t count, Choice &choice) const {
  choice = Choice{};
  if (count < 1 || count > 4) {
    return false;
  }
  if (count >= 3) {
    choice.piece = Piece_Of_Kind(around, CROSS_PIECE);
    return true;
  }
  std::vector<size_t> filled;
  for (size_t slot = 0; slot < around.slots.size(); ++slot) {
    if (around.slots[slot].piece != nullptr) {
      filled.push_back(slot);
    }
  }
  if (count == 1) {
    if (filled.empty()) {
      return false;
    }
    const Neighbourhood::Slot &only = around.slots[filled.front()];
    const int32_t code = Heading_Code(only.heading);
    const bool alongZ = code == 2 || code == 3;
    const bool alongX = code == 0 || code == 1;
    // Slots 0 and 1 lie along z, slots 2 and 3 along x, and the neighbour must run along that same
    // line to be continued. A piece at pi/2 in slot 0 passes; one at heading 0 there does not.
    if (filled.front() < 2 ? !alongZ : !alongX) {
      return false;
    }
    choice = {Piece_Of_Kind(around, STRAIGHT), only.pitch, only.heading};
    return true;
  }
  // The cross piece is the fallback: it stays if the filled slots are not exactly two or if no
  // candidate below fits.
  choice.piece = Piece_Of_Kind(around, CROSS_PIECE);
  if (filled.size() != 2) {
    return true;
  }
  // What a neighbour offers the cell: every class of a leading piece, the
  // first class only of a trailing one.
  const auto offers = [&](const size_t slot, const bool leading) {
    const Neighbourhood::Slot &neighbour = around.slots[slot];
    const int32_t code = Heading_Code(neighbour.heading);
    if (code < 0) {
      return 0u;
    }
    const bool classes[3] = {Is_Of_Kind(neighbour.piece, STRAIGHT) || Is_Of_Kind(neighbour.piece, CROSS_PIECE) ||
                                 Is_Of_Kind(neighbour.piece, TOWER) || Is_Of_Kind(neighbour.piece, GATEHOUSE),
                             Is_Of_Kind(neighbour.piece, CORNER_OUT) || Is_Of_Kind(neighbour.piece, TOWER_CORNER_OUT),
                             Is_Of_Kind(neighbour.piece, CORNER_IN) || Is_Of_Kind(neighbour.piece, TOWER_CORNER_IN)};
    uint32_t offered = 0;
    for (size_t kind = 0; kind < 3; ++kind) {
      if (classes[kind]) {
        offered |= CONNECTIONS[kind][code][FACING_SIDE[slot]];
        // Matters for a blueprint of several classes. "Palings" at 3pi/2 in slot 1 offers 3pi/2 as
        // a straight piece and pi/2 as an outer corner when it leads, but only 3pi/2 when it
        // trails.
        if (!leading) {
          break;
        }
      }
    }
    return offered;
  };
  struct Candidate {
    uint32_t leading;
    uint32_t trailing;
    Piece_Kind kind;
    float heading;
  };
  struct Pair {
    size_t leading;
    size_t trailing;
    Candidate first;
    Candidate second;
  };
  // A candidate fits when both neighbours offer the heading it asks for, and the first that fits
  // wins. A straight piece at pi/2 in slot 0 offers C_HALF and one at pi in slot 2 offers C_PI, so
  // the second candidate of the pair 0, 2 gives an inner corner at pi.
  static constexpr Pair PAIRS[] = {
      {0, 1, {C_THREE, C_THREE, STRAIGHT, THREE_HALVES_PI}, {C_HALF, C_HALF, STRAIGHT, HALF_PI}},
      {0, 2, {C_THREE, C_0, CORNER_OUT, PI}, {C_HALF, C_PI, CORNER_IN, PI}},
      {0, 3, {C_THREE, C_PI, CORNER_IN, THREE_HALVES_PI}, {C_HALF, C_0, CORNER_OUT, THREE_HALVES_PI}},
      {1, 2, {C_HALF, C_0, CORNER_IN, HALF_PI}, {C_THREE, C_PI, CORNER_OUT, HALF_PI}},
      {1, 3, {C_HALF, C_PI, CORNER_OUT, 0.0f}, {C_THREE, C_0, CORNER_IN, 0.0f}},
      {3, 2, {C_0, C_0, STRAIGHT, 0.0f}, {C_PI, C_PI, STRAIGHT, PI}},
  };
  for (const Pair &pair : PAIRS) {
    // Compares the slots without regard to order. The filled slots are in ascending order, so the
    // pair 3, 2 would otherwise never match.
    if (std::minmax(pair.leading, pair.trailing) != std::minmax(filled[0], filled[1])) {
      continue;
    }
    const uint32_t lead = offers(pair.leading, true);
    const uint32_t trail = offers(pair.trailing, false);
    for (const Candidate &candidate : {pair.first, pair.second}) {
      if ((lead & candidate.leading) != 0 && (trail & candidate.trailing) != 0) {
        choice = {Piece_Of_Kind(around, candidate.kind), 0.0f, candidate.heading};
        return true;
      }
    }
  }
  return true;
}
