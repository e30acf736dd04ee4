/*
 * Reads the army lines of a schedule blueprint and makes running schedules from it. Words it does
 * not know go to the base class. A type or position that cannot be read clears OK but still
 * returns true, because the word itself was recognised.
 */
#include "ai/Army_Creation_Schedule_Blueprint.h"

#include "ai/Army_Creation_Schedule.h"
#include "core/Text_File_Parser.h"
#include "gameset/Army_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Position_Determination_Blueprint.h"

Army_Creation_Schedule_Blueprint::Army_Creation_Schedule_Blueprint(Text_File_Parser &parser)
    : Schedule_Blueprint(parser) {}

// Defined here, where Position_Determination_Blueprint is a complete type, as the unique_ptr needs
// that to delete it.
Army_Creation_Schedule_Blueprint::~Army_Creation_Schedule_Blueprint() = default;

bool Army_Creation_Schedule_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_ARMY_TYPE:
      armyType = Army_Blueprint::Registry.Find_From_Parser(parser);
      if (armyType == nullptr) {
        OK = false;
      }
      return true;
    case GSK_RALLY_AT:
      rallyPosition = Position_Determination_Blueprint::Create_From_Parser(parser);
      if (rallyPosition == nullptr) {
        OK = false;
      }
      return true;
    case GSK_ARMY_CREATED_SEQUENCE:
      armyCreatedSequence.Read(parser, GSK_END_ARMY_CREATED_SEQUENCE);
      return true;
    case GSK_ARMY_READY_SEQUENCE:
      armyReadySequence.Read(parser, GSK_END_ARMY_READY_SEQUENCE);
      return true;
    default:
      return Schedule_Blueprint::Parse_Keyword(parser);
  }
}

std::unique_ptr<Schedule> Army_Creation_Schedule_Blueprint::Create_Schedule(Server_Settlement &settlement) {
  auto schedule = std::make_unique<Army_Creation_Schedule>();
  // When nothing starts, the schedule just made is freed on return and the caller gets null.
  if (!schedule->Init(*this, settlement)) {
    return nullptr;
  }
  return schedule;
}
