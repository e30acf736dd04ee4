/*
 * Describes one piece of a path, a straight segment or an arc, and answers where a unit is on it,
 * which way it faces, how long it is and which grid cells it crosses. The methods branch on kind:
 * STRAIGHT uses from and to, ARC uses arc, and other values do nothing. Positions are fractions t
 * of the whole piece, and distances are turned into fractions first. List_Tiles cuts an arc into
 * monotone pieces, so that lines and arcs share one cell walk. In a save the type must come before
 * the values, because reading drops values that do not belong to the current kind.
 */
#include "orders/Move_Command.h"

#include "core/Angle_Constants.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const Keyword_Table &Move_Command_Keywords() {
  // Static, because Add_Keyword_Tables hands out the table's address.
  static const Keyword_Table table = {
      {Move_Command::MOVE_COMMAND_TYPE, "MOVE_COMMAND_TYPE"},
      {Move_Command::MOVE_COMMAND_FROM, "MOVE_COMMAND_FROM"},
      {Move_Command::MOVE_COMMAND_TO, "MOVE_COMMAND_TO"},
      {Move_Command::MOVE_COMMAND_CIRCLE_CENTRE, "MOVE_COMMAND_CIRCLE_CENTRE"},
      {Move_Command::MOVE_COMMAND_CIRCLE_RADIUS, "MOVE_COMMAND_CIRCLE_RADIUS"},
      {Move_Command::MOVE_COMMAND_START_ANGLE, "MOVE_COMMAND_START_ANGLE"},
      {Move_Command::MOVE_COMMAND_END_ANGLE, "MOVE_COMMAND_END_ANGLE"},
      {Move_Command::MOVE_COMMAND_CLOCKWISE, "MOVE_COMMAND_CLOCKWISE"},
  };
  return table;
}

// Floor and not a plain cast: with size 1, -0.5 belongs to cell -1, while truncation would put it
// in cell 0 together with 0.5. The cast needs a result that fits an int32_t, which callers ensure
// through Cells_In_Reach.
int32_t Cell_Of(const float value, const float size) { return static_cast<int32_t>(std::floor(value / size)); }

// Lists the cells of a curve along which both x and z only rise or only
// fall, one column strip at a time: in each strip the rows from where the
// curve enters it to where it leaves it. zAt gives the curve's z at an x
// between the two ends.
template <typename Z_At>
void Walk_Monotone(const Vec2<float> start, const Vec2<float> end, Z_At &&zAt, const float width, const float depth,
                   std::vector<Move_Command::Cell> &out) {
  const int32_t firstColumn = Cell_Of(start.x, width);
  const int32_t lastColumn = Cell_Of(end.x, width);
  const int32_t firstRow = Cell_Of(start.y, depth);
  const int32_t lastRow = Cell_Of(end.y, depth);
  const int32_t columnStep = lastColumn >= firstColumn ? 1 : -1;
  const int32_t rowStep = lastRow >= firstRow ? 1 : -1;
  const int32_t lowRow = std::min(firstRow, lastRow);
  const int32_t highRow = std::max(firstRow, lastRow);
  int32_t enterRow = firstRow;
  // With cells of size 1, the line (0.5, 0.5) to (2.5, 1.5) has z 0.75 at border x = 1 and 1.25 at
  // x = 2. Column 0 gives row 0, column 1 gives rows 0 and 1, and column 2 gives row 1. A curve
  // within one column never calls zAt.
  for (int32_t column = firstColumn;; column += columnStep) {
    int32_t leaveRow = lastRow;
    if (column != lastColumn) {
      // The border crossed on leaving the column is its upper edge when going right and its lower
      // edge when going left.
      const float border = static_cast<float>(columnStep > 0 ? column + 1 : column) * width;
      leaveRow = std::clamp(Cell_Of(zAt(border), depth), lowRow, highRow);
      // Float rounding at the border must not walk the rows backwards.
      if ((leaveRow - enterRow) * rowStep < 0) {
        leaveRow = enterRow;
      }
    }
    // The loop ends only when row equals leaveRow, so leaveRow must never lie behind enterRow; the
    // clamp and the check above ensure that.
    for (int32_t row = enterRow;; row += rowStep) {
      out.emplace_back(column, row);
      if (row == leaveRow) {
        break;
      }
    }
    if (column == lastColumn) {
      return;
    }
    // The next strip starts in the row where this one ended, so the listed cells stay connected.
    enterRow = leaveRow;
  }
}

// An arc may come back into a cell it crossed before; it is listed once.
void Append_Unlisted(const std::vector<Move_Command::Cell> &cells, std::vector<Move_Command::Cell> &out) {
  // Holds the cells of this call only; what out held before is neither compared nor removed. It
  // also drops the repeats where two neighbouring pieces of an arc share the cell of their cut.
  std::set<Move_Command::Cell> listed;
  for (const Move_Command::Cell &cell : cells) {
    if (listed.insert(cell).second) {
      out.push_back(cell);
    }
  }
}

// Cells this far from the origin lie far beyond any map; a command reaching
// them can only come from a damaged file, and walking it would not end.
constexpr float MAX_CELL = 1048576.0f;
// Angles of arcs are kept in [0, 2pi); far outside, a float cannot step
// round the circle in quarters.
constexpr float MAX_ANGLE = 10000.0f;

bool Cells_In_Reach(const Vec2<float> a, const Vec2<float> b, const float width, const float depth) {
  const float cells[4] = {a.x / width, a.y / depth, b.x / width, b.y / depth};
  for (const float cell : cells) {
    // Written as a negated less-than so that NaN fails too, as every comparison with NaN is false.
    if (!(std::fabs(cell) < MAX_CELL)) {
      return false;
    }
  }
  return true;
}

}  // namespace

Move_Command Move_Command::Straight(const Vec2<float> from, const Vec2<float> to) {
  Move_Command command;
  command.kind = STRAIGHT;
  command.from = from;
  command.to = to;
  return command;
}

Move_Command Move_Command::Arc(const Vec2<float> centre, const float radius, const float startAngle,
                               const float endAngle, const bool clockwise) {
  Move_Command command;
  command.kind = ARC;
  command.arc = {centre.x, centre.y, radius, startAngle, endAngle, static_cast<uInt8>(clockwise ? 1 : 0)};
  return command;
}

void Move_Command::Get_Position(const float t, Vec2<float> &out) const {
  if (kind == STRAIGHT) {
    // t is not clamped: a value outside 0 to 1 gives a point on the line beyond its ends.
    out = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
  } else if (kind == ARC) {
    arc.Point_At(t, out);
  }
}

bool Move_Command::Get_Direction(const float t, Vec2<float> &out) const {
  if (kind == STRAIGHT) {
    const Vec2<float> delta = {to.x - from.x, to.y - from.y};
    if (delta.Length() == 0.0f) {
      return false;
    }
    out = delta.Normalised();
    return true;
  }
  if (kind == ARC) {
    const float a = arc.Angle_At(t);
    // The derivative of (cos a, sin a) is (-sin a, cos a), the travel for a growing angle;
    // clockwise travel is its negative. At a = 0 that gives (0, 1), or (0, -1) when clockwise.
    out = arc.clockwise != 0 ? Vec2<float>{std::sin(a), -std::cos(a)} : Vec2<float>{-std::sin(a), std::cos(a)};
    return true;
  }
  return false;
}

float Move_Command::Get_Length() const {
  if (kind == STRAIGHT) {
    return Vec2<float>{to.x - from.x, to.y - from.y}.Length();
  }
  return kind == ARC ? arc.Get_Length() : 0.0f;
}

void Move_Command::Offset(const float d) {
  if (kind == STRAIGHT) {
    Vec2<float> direction = {0.0f, 0.0f};
    if (!Get_Direction(0.0f, direction)) {
      return;
    }
    const Vec2<float> right = direction.Perpendicular();
    from = {from.x + right.x * d, from.y + right.y * d};
    to = {to.x + right.x * d, to.y + right.y * d};
  } else if (kind == ARC) {
    // The right of travel points away from the centre, or towards it when clockwise. With radius
    // 10 and d = 2 the radius becomes 12, or 8 when clockwise; the angles stay, but the length
    // changes.
    arc.radius += arc.clockwise != 0 ? -d : d;
  }
}

// The next t counts along the shortened piece: after cutting a segment from 0 to 10 at 0.2 with
// keepEnd, it runs from 2 to 10 and t = 0.5 means 6.
void Move_Command::Cut_At(const float t, const bool keepEnd) {
  if (kind == STRAIGHT) {
    Vec2<float> point = {0.0f, 0.0f};
    Get_Position(t, point);
    (keepEnd ? from : to) = point;
  } else if (kind == ARC) {
    const float angle = arc.Angle_At(t);
    (keepEnd ? arc.start_angle : arc.end_angle) = angle;
  }
}

void Move_Command::Cut_At_Distance(const float d, const bool keepEnd) {
  const float length = Get_Length();
  // A piece without length stays as it is, which also avoids dividing by zero. A d past the end
  // counts as the end: on a length of 10, d = 4 cuts at 0.4 and d = 15 at 1.
  if (length != 0.0f) {
    Cut_At(std::min(d, length) / length, keepEnd);
  }
}

void Move_Command::List_Tiles(std::vector<Cell> &out, const float cellWidth, const float cellDepth) const {
  if (kind == STRAIGHT) {
    if (!Cells_In_Reach(from, to, cellWidth, cellDepth)) {
      return;
    }
    const float dx = to.x - from.x;
    const float dz = to.y - from.y;
    Walk_Monotone(
        from, to, [&](const float x) { return dx == 0.0f ? to.y : from.y + dz * ((x - from.x) / dx); }, cellWidth,
        cellDepth, out);
  } else if (kind == ARC) {
    const Vec2<float> centre = {arc.centre_x, arc.centre_y};
    // The farthest x and z the circle can have from the origin, in absolute value, so one corner
    // bounds the whole arc whichever side of the origin it is on.
    const Vec2<float> reach = {std::fabs(arc.centre_x) + std::fabs(arc.radius),
                               std::fabs(arc.centre_y) + std::fabs(arc.radius)};
    if (!Cells_In_Reach(centre, reach, cellWidth, cellDepth) || !(std::fabs(arc.start_angle) <= MAX_ANGLE) ||
        !(std::fabs(arc.end_angle) <= MAX_ANGLE)) {
      return;
    }
    std::vector<Cell> cells;
    // Cut the arc where it turns in x or z, so that each piece is monotone.
    const float sweep = arc.Get_Sweep();
    const float start = Reduce_Angle(arc.start_angle);
    // The end is the start plus the signed sweep, not the stored end angle, so the cuts run one
    // way even where the arc passes angle zero.
    const float end = start + sweep;
    const float quarter = HALF_PI;
    std::vector<float> cuts = {start};
    if (sweep > 0.0f) {
      // Starts at the first multiple of a quarter strictly past the start. From 0.5 with a sweep
      // of 3 the cuts are 0.5, 1.571, 3.142 and 3.5.
      for (float a = (std::floor(start / quarter) + 1.0f) * quarter; a < end; a += quarter) {
        cuts.push_back(a);
      }
    } else if (sweep < 0.0f) {
      // The same downwards: from 0.5 with a sweep of -1 the cuts are 0.5, 0 and -0.5.
      for (float a = (std::ceil(start / quarter) - 1.0f) * quarter; a > end; a -= quarter) {
        cuts.push_back(a);
      }
    }
    // Added even for a sweep of zero, which leaves one piece and lists the one cell of that point.
    cuts.push_back(end);
    const float radius = arc.radius;
    auto pointAt = [&](const float a) {
      return Vec2<float>{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    };
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      // An x fits two points of the circle; the sine at the middle of the piece tells which half
      // it lies in. The middle is used because at a cut the sine may be zero.
      const float side = std::sin(0.5f * (cuts[i] + cuts[i + 1])) >= 0.0f ? 1.0f : -1.0f;
      Walk_Monotone(
          pointAt(cuts[i]), pointAt(cuts[i + 1]),
          [&](const float x) {
            const float dx = x - centre.x;
            // Rounding can put a border slightly outside the circle; the square root of a negative
            // number would be NaN, which has no cell.
            return centre.y + side * std::sqrt(std::max(0.0f, radius * radius - dx * dx));
          },
          cellWidth, cellDepth, cells);
    }
    Append_Unlisted(cells, out);
  }
}

void Move_Command::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Move_Command_Keywords());
}

void Move_Command::Write(Text_File_Writer &writer) const {
  // The type goes first, since Read_Keyword takes the other values only when kind already matches.
  // No end keyword is written here, though Read_Block needs one to succeed.
  writer.Write_Indented_Keyword(MOVE_COMMAND_TYPE, NO_LINE_END);
  writer.Write_Int(kind, LINE_END);
  if (kind == STRAIGHT) {
    writer.Write_Indented_Keyword(MOVE_COMMAND_FROM, NO_LINE_END);
    writer.Write_Vec2(from, LINE_END);
    writer.Write_Indented_Keyword(MOVE_COMMAND_TO, NO_LINE_END);
    writer.Write_Vec2(to, LINE_END);
    return;
  }
  // A NONE command writes these lines too; on reading they are consumed and dropped.
  writer.Write_Indented_Keyword(MOVE_COMMAND_CIRCLE_CENTRE, NO_LINE_END);
  writer.Write_Float(arc.centre_x, NO_LINE_END);
  writer.Write_Float(arc.centre_y, LINE_END);
  writer.Write_Indented_Keyword(MOVE_COMMAND_CIRCLE_RADIUS, NO_LINE_END);
  writer.Write_Float(arc.radius, LINE_END);
  writer.Write_Indented_Keyword(MOVE_COMMAND_START_ANGLE, NO_LINE_END);
  writer.Write_Float(arc.start_angle, LINE_END);
  writer.Write_Indented_Keyword(MOVE_COMMAND_END_ANGLE, NO_LINE_END);
  writer.Write_Float(arc.end_angle, LINE_END);
  writer.Write_Indented_Keyword(MOVE_COMMAND_CLOCKWISE, NO_LINE_END);
  writer.Write_Int(arc.clockwise != 0 ? 1 : 0, LINE_END);
}

bool Move_Command::Read_Keyword(Text_File_Parser &parser) {
  const int32_t keyword = parser.Get_Keyword();
  if (keyword == MOVE_COMMAND_TYPE) {
    parser.Read_Int(kind, CONSUME);
    return true;
  }
  if (keyword == MOVE_COMMAND_CLOCKWISE) {
    int32_t value = 0;
    parser.Read_Int(value, CONSUME);
    if (kind == ARC) {
      arc.clockwise = value == 1 ? 1 : 0;
    }
    return true;
  }
  int32_t owner = ARC;
  float *targets[2] = {nullptr, nullptr};
  switch (keyword) {
    case MOVE_COMMAND_FROM:
      owner = STRAIGHT;
      targets[0] = &from.x;
      targets[1] = &from.y;
      break;
    case MOVE_COMMAND_TO:
      owner = STRAIGHT;
      targets[0] = &to.x;
      targets[1] = &to.y;
      break;
    case MOVE_COMMAND_CIRCLE_CENTRE:
      targets[0] = &arc.centre_x;
      targets[1] = &arc.centre_y;
      break;
    case MOVE_COMMAND_CIRCLE_RADIUS:
      targets[0] = &arc.radius;
      break;
    case MOVE_COMMAND_START_ANGLE:
      targets[0] = &arc.start_angle;
      break;
    case MOVE_COMMAND_END_ANGLE:
      targets[0] = &arc.end_angle;
      break;
    default:
      // Returns before any value is read, so the parser still stands at the foreign keyword's
      // values.
      return false;
  }
  // The values are always consumed; they are taken only by a command of the
  // keyword's kind, and only when they are numbers: a move towards a point
  // that is none would be walked for ever.
  float values[2] = {0.0f, 0.0f};
  const size_t count = targets[1] != nullptr ? 2 : 1;
  bool finite = true;
  for (size_t i = 0; i < count; ++i) {
    parser.Read_Float(values[i], CONSUME);
    finite = finite && std::isfinite(values[i]);
  }
  // Both coordinates are stored or neither: if one of them is not finite, the point keeps its old
  // value.
  if (kind == owner && finite) {
    for (size_t i = 0; i < count; ++i) {
      *targets[i] = values[i];
    }
  }
  return true;
}

bool Move_Command::Read_Block(Text_File_Parser &parser) {
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    // The result is ignored, so a foreign keyword does not end the block. Fields the block does
    // not name keep their earlier values.
    Read_Keyword(parser);
  }
  return false;
}
