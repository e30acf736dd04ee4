#include "orders/Move_Command.h"

#include "core/Angle_Constants.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"

#include <algorithm>
#include <cmath>

namespace {

const Keyword_Table &Move_Command_Keywords() {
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
  for (int32_t column = firstColumn;; column += columnStep) {
    int32_t leaveRow = lastRow;
    if (column != lastColumn) {
      const float border = static_cast<float>(columnStep > 0 ? column + 1 : column) * width;
      leaveRow = std::clamp(Cell_Of(zAt(border), depth), lowRow, highRow);
      // Float rounding at the border must not walk the rows backwards.
      if ((leaveRow - enterRow) * rowStep < 0) {
        leaveRow = enterRow;
      }
    }
    for (int32_t row = enterRow;; row += rowStep) {
      out.emplace_back(column, row);
      if (row == leaveRow) {
        break;
      }
    }
    if (column == lastColumn) {
      return;
    }
    enterRow = leaveRow;
  }
}

void Append_Unlisted(const std::vector<Move_Command::Cell> &cells, const size_t firstOfCommand,
                     std::vector<Move_Command::Cell> &out) {
  for (const Move_Command::Cell &cell : cells) {
    if (std::find(out.begin() + static_cast<std::ptrdiff_t>(firstOfCommand), out.end(), cell) == out.end()) {
      out.push_back(cell);
    }
  }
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
    arc.radius += arc.clockwise != 0 ? -d : d;
  }
}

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
  if (length != 0.0f) {
    Cut_At(std::min(d, length) / length, keepEnd);
  }
}

void Move_Command::List_Tiles(std::vector<Cell> &out, const float cellWidth, const float cellDepth) const {
  const size_t firstOfCommand = out.size();
  std::vector<Cell> cells;
  if (kind == STRAIGHT) {
    const float dx = to.x - from.x;
    const float dz = to.y - from.y;
    Walk_Monotone(
        from, to, [&](const float x) { return dx == 0.0f ? to.y : from.y + dz * ((x - from.x) / dx); }, cellWidth,
        cellDepth, cells);
  } else if (kind == ARC) {
    // Cut the arc where it turns in x or z, so that each piece is monotone.
    const float sweep = arc.Get_Sweep();
    const float start = Reduce_Angle(arc.start_angle);
    const float end = start + sweep;
    const float quarter = HALF_PI;
    std::vector<float> cuts = {start};
    if (sweep > 0.0f) {
      for (float a = (std::floor(start / quarter) + 1.0f) * quarter; a < end; a += quarter) {
        cuts.push_back(a);
      }
    } else if (sweep < 0.0f) {
      for (float a = (std::ceil(start / quarter) - 1.0f) * quarter; a > end; a -= quarter) {
        cuts.push_back(a);
      }
    }
    cuts.push_back(end);
    const float radius = arc.radius;
    const Vec2<float> centre = {arc.centre_x, arc.centre_y};
    auto pointAt = [&](const float a) {
      return Vec2<float>{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    };
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      const float side = std::sin(0.5f * (cuts[i] + cuts[i + 1])) >= 0.0f ? 1.0f : -1.0f;
      Walk_Monotone(
          pointAt(cuts[i]), pointAt(cuts[i + 1]),
          [&](const float x) {
            const float dx = x - centre.x;
            return centre.y + side * std::sqrt(std::max(0.0f, radius * radius - dx * dx));
          },
          cellWidth, cellDepth, cells);
    }
  } else {
    return;
  }
  Append_Unlisted(cells, firstOfCommand, out);
}

void Move_Command::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Move_Command_Keywords());
}

void Move_Command::Write(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(MOVE_COMMAND_TYPE, NO_LINE_END);
  writer.Write_Int(kind, LINE_END);
  if (kind == STRAIGHT) {
    writer.Write_Indented_Keyword(MOVE_COMMAND_FROM, NO_LINE_END);
    writer.Write_Vec2(from, LINE_END);
    writer.Write_Indented_Keyword(MOVE_COMMAND_TO, NO_LINE_END);
    writer.Write_Vec2(to, LINE_END);
    return;
  }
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
  const bool straight = kind == STRAIGHT;
  const bool isArc = kind == ARC;
  // Values of the other kind's words are read into scratch and dropped.
  Vec2<float> point = {0.0f, 0.0f};
  float value = 0.0f;
  int32_t integer = 0;
  switch (keyword) {
    case MOVE_COMMAND_TYPE:
      parser.Read_Int(kind, CONSUME);
      return true;
    case MOVE_COMMAND_FROM:
      parser.Read_Vec2(straight ? from : point, CONSUME);
      return true;
    case MOVE_COMMAND_TO:
      parser.Read_Vec2(straight ? to : point, CONSUME);
      return true;
    case MOVE_COMMAND_CIRCLE_CENTRE:
      parser.Read_Float(isArc ? arc.centre_x : value, CONSUME);
      parser.Read_Float(isArc ? arc.centre_y : value, CONSUME);
      return true;
    case MOVE_COMMAND_CIRCLE_RADIUS:
      parser.Read_Float(isArc ? arc.radius : value, CONSUME);
      return true;
    case MOVE_COMMAND_START_ANGLE:
      parser.Read_Float(isArc ? arc.start_angle : value, CONSUME);
      return true;
    case MOVE_COMMAND_END_ANGLE:
      parser.Read_Float(isArc ? arc.end_angle : value, CONSUME);
      return true;
    case MOVE_COMMAND_CLOCKWISE:
      parser.Read_Int(integer, CONSUME);
      if (isArc) {
        arc.clockwise = integer == 1 ? 1 : 0;
      }
      return true;
    default:
      return false;
  }
}

bool Move_Command::Read_Block(Text_File_Parser &parser) {
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    Read_Keyword(parser);
  }
  return false;
}
