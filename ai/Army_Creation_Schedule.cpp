/*
 * Raises one army alongside the settlement schedule it extends. Init starts the base schedule and
 * then makes the army; a character from a finished spawn entry is registered for transfer to it,
 * and once the base tick completes or times out, the ready sequence runs and the army is let go.
 * The army is held by a back reference and not owned, so it can go away in between and code using
 * it must allow for null. After a load, Restore sets the blueprint and the army comes back through
 * its ARMY_CREATED line.
 */
#include "ai/Army_Creation_Schedule.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Spawn_Character_Entry.h"
#include "clientserver/Server.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Army_Blueprint.h"
#include "ai/Army_Creation_Schedule_Blueprint.h"
#include "players/Current_Server_Level.h"
#include "players/Server_Army.h"
#include "players/Server_Level.h"
#include "players/Server_Settlement.h"

namespace {

int32_t Army_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Army Creation Schedule Army");
  return reason;
}

}  // namespace

Army_Creation_Schedule::~Army_Creation_Schedule() { Release_Army(); }

bool Army_Creation_Schedule::Init(Army_Creation_Schedule_Blueprint &newBlueprint, Server_Settlement &settlement) {
  blueprint = &newBlueprint;
  if (!Start(settlement)) {
    return false;
  }
  Create_Army();
  return true;
}

void Army_Creation_Schedule::Restore(Army_Creation_Schedule_Blueprint &newBlueprint, Server_Settlement &settlement) {
  blueprint = &newBlueprint;
  Settlement_Schedule::Restore(settlement);
}

Server_Army *Army_Creation_Schedule::Create_Army() {
  if (army != nullptr) {
    return army;
  }
  Army_Blueprint *const type = blueprint != nullptr ? blueprint->Get_Army_Type() : nullptr;
  Server_Level *const level = Current_Server_Level();
  if (type == nullptr || level == nullptr) {
    return nullptr;
  }
  Server_Side_Object *const made = type->Create_Server_Object(static_cast<uint32_t>(level->Take_Network_Id()));
  void *part = nullptr;
  if (made == nullptr || !made->Query_Interface(Server_Army::SERVER_ARMY_ID, &part)) {
    // Either null, which delete accepts, or an object without the army interface that no player
    // has adopted yet, so it is still this method's to free.
    delete made;
    return nullptr;
  }
  // Held before anything runs on the army: the back reference is in place for the created
  // sequence, and a nested call to Create_Army returns this army instead of making a second one.
  Hold_Army(static_cast<Server_Army *>(part));
  made->Add_Blueprint_Reactions();
  made->Start();
  if (Server_Side_Object *const player = Get_Settlement()->Owner()) {
    player->Adopt(made);
  }
  if (Server *const server = Server::Instance()) {
    server->Announce_Object(*made);
  }
  // The sequence may end the army; the reference then lets go of it.
  Run_Sequence(blueprint->Get_Army_Created_Sequence(), "Army Created", army, "Army");
  // Reads the member again, so the caller gets null if the sequence ended the army.
  return army;
}

int32_t Army_Creation_Schedule::Tick() {
  const int32_t result = Settlement_Schedule::Tick();
  // A timeout counts as ready too, with however many characters have arrived. Letting go
  // afterwards leaves army null, so a later tick does not run the sequence again.
  if ((result == TICK_COMPLETED || result == TICK_TIMED_OUT) && army != nullptr) {
    Run_Sequence(blueprint->Get_Army_Ready_Sequence(), "Army Ready", army, "Army");
    Release_Army();
  }
  return result;
}

void Army_Creation_Schedule::Report_Entry(Schedule_Entry *const entry, const int32_t outcome) {
  Settlement_Schedule::Report_Entry(entry, outcome);
  if (outcome != REPORT_FINISHED || army == nullptr) {
    return;
  }
  // Entries of other kinds make this cast null and hand nothing over.
  const auto *const spawn = dynamic_cast<const Spawn_Character_Entry *>(entry);
  Server *const server = Server::Instance();
  if (spawn != nullptr && spawn->Character() != nullptr && server != nullptr) {
    server->Register_Transfer(spawn->Character(), army);
  }
}

bool Army_Creation_Schedule::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  // Answers only for the reference taken in Hold_Army; any other target or reason belongs to the
  // base class.
  if (army == nullptr || target != armyTarget || reason != Army_Reason()) {
    return Schedule::Release_Safe_Reference(target, reason);
  }
  Release_Army();
  return true;
}

void Army_Creation_Schedule::Hold_Army(Server_Army *const newArmy) {
  Release_Army();
  army = newArmy;
  armyTarget = newArmy;
  if (armyTarget != nullptr) {
    armyTarget->Add_Back_Reference(this, Army_Reason(), __LINE__, __FILE__);
  }
}

void Army_Creation_Schedule::Release_Army() {
  if (army == nullptr) {
    return;
  }
  Safe_Reference_Target *const released = armyTarget;
  // Both members are cleared before the reference is given back, so a call into this schedule
  // during the release finds no army and cannot release it twice.
  army = nullptr;
  armyTarget = nullptr;
  released->Release_Back_Reference(this, Army_Reason(), __LINE__, __FILE__);
}

Schedule_Blueprint *Army_Creation_Schedule::Get_Blueprint() const { return blueprint; }

bool Army_Creation_Schedule::Save(Text_File_Writer &writer) const {
  writer.Write_Keyword_Quoted(AI_Save_Keyword::ARMY_CREATION_SCHEDULE, blueprint->Get_Name(), NO_LINE_END);
  writer.Write_Int(Get_Settlement()->Network_Id(), LINE_END);
  if (army != nullptr) {
    writer.Indent();
    writer.Write_Indented_Keyword(AI_Save_Keyword::ARMY_CREATED, NO_LINE_END);
    writer.Write_Int(army->Network_Id(), LINE_END);
    writer.Unindent();
  }
  const bool saved = Save_Body(writer);
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_ARMY_CREATION_SCHEDULE, BLANK_LINE_END);
  return saved;
}

void Army_Creation_Schedule::Read_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != AI_Save_Keyword::ARMY_CREATED) {
    Settlement_Schedule::Read_Keyword(parser);
    return;
  }
  int32_t id = 0;
  // Read before the server is looked up, so the parser moves past the id in any case. An id that
  // leads to no army leaves the schedule without one.
  parser.Read_Int(id, CONSUME);
  Server *const server = Server::Instance();
  Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
  void *part = nullptr;
  if (object != nullptr && object->Query_Interface(Server_Army::SERVER_ARMY_ID, &part)) {
    Hold_Army(static_cast<Server_Army *>(part));
  }
}
