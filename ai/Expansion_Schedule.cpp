/*
 * Ties the shared settlement schedule to an expansion blueprint, either started afresh by Init or
 * put back by Restore, and frames its saved body with its own keywords.
 */
#include "ai/Expansion_Schedule.h"

#include "ai/AI_Save_Keywords.h"
#include "core/Text_File_Writer.h"
#include "ai/Expansion_Schedule_Blueprint.h"
#include "players/Server_Settlement.h"

Expansion_Schedule::~Expansion_Schedule() = default;

bool Expansion_Schedule::Init(Expansion_Schedule_Blueprint &newBlueprint, Server_Settlement &settlement) {
  // Set before Start, so that Get_Blueprint already answers while the entries are being added.
  blueprint = &newBlueprint;
  return Start(settlement);
}

void Expansion_Schedule::Restore(Expansion_Schedule_Blueprint &newBlueprint, Server_Settlement &settlement) {
  blueprint = &newBlueprint;
  Settlement_Schedule::Restore(settlement);
}

Schedule_Blueprint *Expansion_Schedule::Get_Blueprint() const { return blueprint; }

bool Expansion_Schedule::Save(Text_File_Writer &writer) const {
  // The line stays open for the settlement's id.
  writer.Write_Keyword_Quoted(AI_Save_Keyword::EXPANSION_SCHEDULE, blueprint->Get_Name(), NO_LINE_END);
  writer.Write_Int(Get_Settlement()->Network_Id(), LINE_END);
  const bool saved = Save_Body(writer);
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_EXPANSION_SCHEDULE, BLANK_LINE_END);
  return saved;
}
