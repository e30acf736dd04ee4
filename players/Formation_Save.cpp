/*
 * Saves a formation as keyword text and reads it back. Write_Block puts out type and flags, the
 * route segments, the member characters, one record per member, and then orders and position.
 * Read_Keyword handles one keyword at a time and gives whole blocks to Read_Segment and
 * Read_Member. The order of the text matters: a member record is matched to a character already in
 * the formation, and its segment index is checked against the segments read so far. Both
 * directions rely on the keyword tables that Add_Keyword_Tables registers.
 */
#include "players/Server_Formation.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "objects/Server_Character.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Built on the first call and kept until the program ends, so the pointer handed out by
// Add_Keyword_Tables stays valid.
const Keyword_Table &Formation_Keywords() {
  static const Keyword_Table table = {
      {Server_Formation::KEYWORD_FORMED_UP, "FORMED_UP"},
      {Server_Formation::KEYWORD_TYPE, "TYPE"},
      {Server_Formation::KEYWORD_FORMATION_MEMBER, "FORMATION_MEMBER"},
      {Server_Formation::KEYWORD_END_FORMATION_MEMBER, "END_FORMATION_MEMBER"},
      {44106, "ATTACK_ORDER"},
      {Server_Formation::KEYWORD_MOVE_SEGMENT, "MOVE_SEGMENT"},
      {Server_Formation::KEYWORD_END_MOVE_SEGMENT, "END_MOVE_SEGMENT"},
      {Server_Formation::KEYWORD_STANDARD_SPEED, "STANDARD_SPEED"},
      {Server_Formation::KEYWORD_COMPLETION_TIME, "COMPLETION_TIME"},
      {Server_Formation::KEYWORD_COMPLETION_TIME_Y, "COMPLETION_TIME_Y"},
      {Server_Formation::KEYWORD_NUMBER_IN, "NUMBER_IN"},
      {44116, "TIME_OF_FIRST_IN"},
      {44117, "TIME_OF_LAST_IN"},
      {44118, "LAST_IN"},
      {Server_Formation::KEYWORD_MOVE_COMMAND, "MOVE_COMMAND"},
      {Server_Formation::KEYWORD_END_MOVE_COMMAND, "END_MOVE_COMMAND"},
      {Server_Formation::KEYWORD_FREE_MOTION_MODE, "FREE_MOTION_MODE"},
  };
  return table;
}

// Words such as MOVE_TO_SEGMENT or LAST_SEGMENT_IN have no case of their own in Read_Member; their
// lines reach the default case and leave the record as it is.
const Keyword_Table &Member_Keywords() {
  static const Keyword_Table table = {
      {Server_Formation::KEYWORD_MEMBER_LOCAL_POSITION, "MEMBER_LOCAL_POSITION"},
      {Server_Formation::KEYWORD_MEMBER_CURRENT_SEGMENT, "MEMBER_CURRENT_SEGMENT"},
      {Server_Formation::KEYWORD_ON_PARTIAL_SEGMENT, "ON_PARTIAL_SEGMENT"},
      {44153, "MOVE_TO_SEGMENT"},
      {44154, "LAST_SEGMENT_IN"},
      {Server_Formation::KEYWORD_CURRENT_ACTION, "CURRENT_ACTION"},
      {44156, "FORM_UP_COMMAND"},
      {44157, "END_FORM_UP_COMMAND"},
      {Server_Formation::KEYWORD_FORM_UP_COMMAND_SPEED, "FORM_UP_COMMAND_SPEED"},
      {Server_Formation::KEYWORD_MOVED_START, "MOVED_START"},
      {Server_Formation::KEYWORD_MOVED_EXTENT, "MOVED_EXTENT"},
      {Server_Formation::KEYWORD_LEADER, "LEADER"},
      {Server_Formation::KEYWORD_IN_FREE_MOTION, "IN_FREE_MOTION"},
      {Server_Formation::KEYWORD_FINISHED_FORM_UP, "FINISHED_FORM_UP"},
  };
  return table;
}

// The keyword is written without a line end so that its value follows on the same line.
void Write_Int_Line(Text_File_Writer &writer, const int32_t keyword, const int32_t value) {
  writer.Write_Indented_Keyword(keyword, NO_LINE_END);
  writer.Write_Int(value, LINE_END);
}

void Write_Float_Line(Text_File_Writer &writer, const int32_t keyword, const float value) {
  writer.Write_Indented_Keyword(keyword, NO_LINE_END);
  writer.Write_Float(value, LINE_END);
}

}  // namespace

// The nested move commands, the position lines and the orders use keywords of their own, so their
// tables are registered along with the two from here.
void Server_Formation::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Formation_Keywords());
  manipulator.Add_Keyword_Table(&Member_Keywords());
  Move_Command::Add_Keyword_Tables(manipulator);
  Server_Spatial::Add_Keyword_Tables(manipulator);
  Server_Order_Processor::Add_Keyword_Table(manipulator);
}

bool Server_Formation::Write_Block(Text_File_Writer &writer) {
  writer.Write_Newline();
  // TYPE has to come before FORMED_UP. Reading TYPE sets formedUp to true, and only a later
  // FORMED_UP line can set it back to false; swapped, a formation that was not formed up would
  // load as formed up.
  Write_Int_Line(writer, KEYWORD_TYPE, type);
  Write_Int_Line(writer, KEYWORD_FORMED_UP, formedUp ? 1 : 0);
  Write_Int_Line(writer, KEYWORD_FREE_MOTION_MODE, freeMotionMode ? 1 : 0);
  writer.Write_Newline();
  // Segments are written ahead of the member records because Read_Member accepts a segment index
  // only if that segment has already been read.
  for (const Move_Segment &segment : segments) {
    Write_Segment(writer, segment);
  }
  // The characters go out in a loop of their own, before the first member record, because those
  // records refer to them by network id. A character that fails to write ends the save with false,
  // and what was written up to then stays in the writer.
  for (const Formation_Member_Record &record : records) {
    if (!Server_Persistent::Write_Child_Block(writer, *record.unit)) {
      return false;
    }
  }
  for (const Formation_Member_Record &record : records) {
    Write_Member(writer, record);
  }
  if (!Server_Order_Processor::Write_Block(writer)) {
    return false;
  }
  Write_Position_Line(writer);
  Write_Orientation_Line(writer);
  return true;
}

// Start and end distance are not saved, as Append_Segment works them out again on loading. The
// move command sits in a block of its own inside the segment, so its lines can't be mixed up with
// the schedule.
void Server_Formation::Write_Segment(Text_File_Writer &writer, const Move_Segment &segment) const {
  writer.Write_Indented_Keyword(KEYWORD_MOVE_SEGMENT, LINE_END);
  writer.Indent();
  Write_Float_Line(writer, KEYWORD_STANDARD_SPEED, segment.standardSpeed);
  Write_Float_Line(writer, KEYWORD_COMPLETION_TIME, segment.completionTime);
  Write_Float_Line(writer, KEYWORD_COMPLETION_TIME_Y, segment.completionY);
  Write_Int_Line(writer, KEYWORD_NUMBER_IN, segment.numberIn);
  writer.Write_Indented_Keyword(KEYWORD_MOVE_COMMAND, LINE_END);
  writer.Indent();
  segment.command.Write(writer);
  writer.Unindent();
  writer.Write_Indented_Keyword(KEYWORD_END_MOVE_COMMAND, LINE_END);
  writer.Unindent();
  writer.Write_Indented_Keyword(KEYWORD_END_MOVE_SEGMENT, LINE_END);
  writer.Write_Newline();
}

// The network id stands on both the opening and the closing line, but Read_Member uses only the
// opening one. The catch-up target and distance are left out, since Catch_Up computes them afresh
// before using them.
void Server_Formation::Write_Member(Text_File_Writer &writer, const Formation_Member_Record &record) const {
  const int32_t id = record.unit->Network_Id();
  writer.Write_Indented_Keyword(KEYWORD_FORMATION_MEMBER, NO_LINE_END);
  writer.Write_Int(id, LINE_END);
  writer.Indent();
  // Three values share this line: two floats and then the integer rank. Read_Member takes them in
  // the same order, so both places must change together.
  writer.Write_Indented_Keyword(KEYWORD_MEMBER_LOCAL_POSITION, NO_LINE_END);
  writer.Write_Float(record.localX, NO_LINE_END);
  writer.Write_Float(record.localY, NO_LINE_END);
  writer.Write_Int(record.frontRank, LINE_END);
  Write_Int_Line(writer, KEYWORD_MEMBER_CURRENT_SEGMENT, record.currentSegment);
  Write_Float_Line(writer, KEYWORD_ON_PARTIAL_SEGMENT, record.progress);
  Write_Int_Line(writer, KEYWORD_CURRENT_ACTION, record.action);
  Write_Float_Line(writer, KEYWORD_FORM_UP_COMMAND_SPEED, record.formUpSpeed);
  Write_Float_Line(writer, KEYWORD_MOVED_START, record.movedStart);
  Write_Float_Line(writer, KEYWORD_MOVED_EXTENT, record.movedExtent);
  Write_Int_Line(writer, KEYWORD_LEADER, record.leader ? 1 : 0);
  Write_Int_Line(writer, KEYWORD_IN_FREE_MOTION, record.inFreeMotion ? 1 : 0);
  Write_Int_Line(writer, KEYWORD_FINISHED_FORM_UP, record.finishedFormUp ? 1 : 0);
  writer.Unindent();
  writer.Write_Indented_Keyword(KEYWORD_END_FORMATION_MEMBER, NO_LINE_END);
  writer.Write_Int(id, LINE_END);
  writer.Write_Newline();
}

// Returns true once a keyword has been dealt with, even if its block was refused, and false only
// when neither the formation nor its base parts know it.
bool Server_Formation::Read_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case KEYWORD_TYPE:
      parser.Read_Int(type, CONSUME);
      // A TYPE line alone leaves the formation formed up.
      formedUp = true;
      return true;
    case KEYWORD_FORMED_UP:
      parser.Read_Bool(formedUp, CONSUME);
      return true;
    case KEYWORD_FREE_MOTION_MODE:
      parser.Read_Bool(freeMotionMode, CONSUME);
      return true;
    case KEYWORD_MOVE_SEGMENT:
      // A segment that can't be read to its end is reported, but the keyword still counts as
      // handled, so it isn't offered to the other readers.
      if (!Read_Segment(parser)) {
        Server_Persistent::Refuse_Line(parser, "a MOVE_SEGMENT of formation " + std::to_string(Network_Id()) +
                                                   " ends without END_MOVE_SEGMENT");
      }
      return true;
    case KEYWORD_FORMATION_MEMBER:
      Read_Member(parser);
      return true;
    default:
      break;
  }
  // Evaluation stops at the first reader that takes the keyword, so the order processor sees only
  // what the position and orientation readers have declined.
  return Read_Position_Keyword(parser) || Read_Orientation_Keyword(parser) ||
         Server_Order_Processor::Read_Keyword(parser);
}

// Values are gathered in a local segment that joins the route only at the end of its block, so a
// block that breaks off adds nothing to the route.
bool Server_Formation::Read_Segment(Text_File_Parser &parser) {
  Move_Segment segment;
  if (!parser.Begin_Block(KEYWORD_END_MOVE_SEGMENT)) {
    return false;
  }
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        // Append_Segment builds a new segment from the command alone and places it after the last
        // one. The schedule therefore has to be copied on to that new segment afterwards, or it
        // would be lost.
        Append_Segment(segment.command);
        segments.back().standardSpeed = segment.standardSpeed;
        segments.back().completionTime = segment.completionTime;
        segments.back().completionY = segment.completionY;
        segments.back().numberIn = segment.numberIn;
        return true;
      case KEYWORD_STANDARD_SPEED:
        parser.Read_Float(segment.standardSpeed, CONSUME);
        break;
      case KEYWORD_COMPLETION_TIME:
        parser.Read_Float(segment.completionTime, CONSUME);
        break;
      case KEYWORD_COMPLETION_TIME_Y:
        parser.Read_Float(segment.completionY, CONSUME);
        break;
      case KEYWORD_NUMBER_IN: {
        int32_t count = 0;
        parser.Read_Int(count, CONSUME);
        // The count is kept in 16 bits, so it is limited before the cast: 70000 becomes 65535 and
        // -3 becomes 0, where a bare cast would turn 70000 into 4464.
        segment.numberIn = static_cast<uint16_t>(std::clamp<int32_t>(count, 0, std::numeric_limits<uint16_t>::max()));
        break;
      }
      case KEYWORD_MOVE_COMMAND:
        // The inner block must be opened before the command reads its lines. If either step fails,
        // the whole segment is given up.
        if (!parser.Begin_Block(KEYWORD_END_MOVE_COMMAND) || !segment.command.Read_Block(parser)) {
          return false;
        }
        break;
      default:
        break;
    }
  }
  // The text ran out before the closing keyword.
  return false;
}

// A block for a character that is no member is passed over whole.
void Server_Formation::Read_Member(Text_File_Parser &parser) {
  int32_t id = 0;
  parser.Read_Int(id, CONSUME);
  Formation_Member_Record *record = nullptr;
  // Members are found by network id, so they must have joined the formation before their records
  // are read.
  for (Formation_Member_Record &each : records) {
    if (each.unit->Network_Id() == id) {
      record = &each;
    }
  }
  if (!parser.Begin_Block(KEYWORD_END_FORMATION_MEMBER)) {
    return;
  }
  while (parser.Next_Keyword()) {
    const int32_t keyword = parser.Get_Keyword();
    if (keyword == END_OF_BLOCK) {
      parser.End_Block();
      return;
    }
    // The loop goes on without a record so that the closing keyword is still reached and the lines
    // after the block are read from the right place.
    if (record == nullptr) {
      continue;
    }
    switch (keyword) {
      case KEYWORD_MEMBER_LOCAL_POSITION:
        parser.Read_Float(record->localX, CONSUME);
        parser.Read_Float(record->localY, CONSUME);
        parser.Read_Int(record->frontRank, CONSUME);
        break;
      case KEYWORD_MEMBER_CURRENT_SEGMENT: {
        // With no segments there is nothing to check an index against, so the line is passed over
        // and the member's current segment stays as it was.
        if (segments.empty()) {
          break;
        }
        int32_t index = 0;
        parser.Read_Int(index, CONSUME);
        // A save names a segment only of those it holds; any other index
        // would point the member off the route.
        if (index < 0 || static_cast<size_t>(index) >= segments.size()) {
          Server_Persistent::Refuse_Line(parser, "formation " + std::to_string(Network_Id()) + " has " +
                                                     std::to_string(segments.size()) + " move segments");
          return;
        }
        // From here on the index is known to lie in the list, which Walk_Route counts on when it
        // uses it without a check of its own.
        record->currentSegment = index;
        break;
      }
      case KEYWORD_ON_PARTIAL_SEGMENT:
        parser.Read_Float(record->progress, CONSUME);
        break;
      case KEYWORD_CURRENT_ACTION:
        parser.Read_Int(record->action, CONSUME);
        break;
      case KEYWORD_FORM_UP_COMMAND_SPEED:
        parser.Read_Float(record->formUpSpeed, CONSUME);
        break;
      case KEYWORD_MOVED_START:
        parser.Read_Float(record->movedStart, CONSUME);
        break;
      case KEYWORD_MOVED_EXTENT:
        parser.Read_Float(record->movedExtent, CONSUME);
        break;
      case KEYWORD_LEADER:
        parser.Read_Bool(record->leader, CONSUME);
        break;
      case KEYWORD_IN_FREE_MOTION:
        parser.Read_Bool(record->inFreeMotion, CONSUME);
        break;
      case KEYWORD_FINISHED_FORM_UP:
        parser.Read_Bool(record->finishedFormUp, CONSUME);
        break;
      default:
        break;
    }
  }
}
