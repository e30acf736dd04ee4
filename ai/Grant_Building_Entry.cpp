/*
 * Turns building markers into finished buildings, with one entry type that searches for a marker
 * at each tick and another that is tied to a single marker. A tick checks the site, asks
 * Entry_World to found the building, and removes the marker only once that has succeeded. A
 * refusal leaves everything in place for a later tick. The objects concerned are kept through Hold
 * and Let_Go, and Release_Safe_Reference is where an entry learns that one of them is going away.
 */
#include "ai/Grant_Building_Entry.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Entry_World.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"

// Called here because a virtual call made from the base destructor would no longer reach this
// class's Cancel.
Grant_Building_Entry::~Grant_Building_Entry() { Cancel(); }

bool Grant_Building_Entry::Init(const Object_Finder_Blueprint &value, Schedule *const owner) {
  finder = &value;
  Set_Schedule(owner);
  return true;
}

int32_t Grant_Building_Entry::Tick(Server_Settlement &settlement) {
  Server_Player *const player = Entry_World::Player_Of(settlement);
  Server_Finder_Result_List found;
  // A search that finds nothing counts as impossible, not as a reason to wait. The null tests come
  // first, since the finder is dereferenced in the last one.
  if (finder == nullptr || player == nullptr || !finder->Find_Server(settlement, found)) {
    return TICK_IMPOSSIBLE;
  }
  for (Server_Side_Object *const object : found) {
    const Building_Marker_Blueprint *const site = Entry_World::Site_Blueprint(*object);
    // A found object that is no building marker, or whose building does not fit there, is passed
    // over without ending the search.
    if (site == nullptr || !Entry_World::Fits(site->Get_Building(), *object, player)) {
      continue;
    }
    Hold(building, Entry_World::Found(*site->Get_Building(), *object, *player, false));
    // A building the world would not take now may be taken later.
    if (building == nullptr) {
      // Only the first fitting marker is tried in a tick. With markers A, B and C where A does not
      // fit and B is refused, the tick waits and C is not looked at.
      return TICK_WAITING;
    }
    // Destroyed only after the building exists, so that a refused attempt keeps its marker. The
    // return that follows leaves the loop before the result list is read again.
    Entry_World::Destroy(*object);
    return TICK_FINISHED;
  }
  return TICK_IMPOSSIBLE;
}

void Grant_Building_Entry::Cancel() { Let_Go(building); }

bool Grant_Building_Entry::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  // The unknown reference is reported only when the target was not the held building, as the
  // second call is skipped when the first succeeds.
  return Let_Go_If_Held(building, target, reason) || Report_Unknown_Safe_Reference(reason);
}

bool Grant_Building_Entry::Is_Like(const Schedule_Entry &other) const {
  const auto *const like = dynamic_cast<const Grant_Building_Entry *>(&other);
  // The cast gives null for an entry of another kind. Finders are compared by address, not by
  // name.
  return like != nullptr && like->finder == finder;
}

bool Grant_Building_Entry::Save(Text_File_Writer &writer) {
  writer.Write_Keyword_Quoted(AI_Save_Keyword::GRANT_BUILDING, finder != nullptr ? finder->Get_Name() : "", LINE_END);
  writer.Indent();
  if (building != nullptr) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::BUILDING_GRANTED, NO_LINE_END);
    writer.Write_Int(building->Network_Id(), LINE_END);
  }
  writer.Unindent();
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_GRANT_BUILDING, LINE_END);
  return true;
}

bool Grant_Building_Entry::Load(Text_File_Parser &parser) {
  // The finder's name is read first, in the order in which Save writes it. Only the end of the
  // block gives true; input that runs out before it gives false, and unknown keywords are passed
  // over.
  finder = Object_Finder_Blueprint::Registry.Find_From_Parser(parser);
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case AI_Save_Keyword::BUILDING_GRANTED:
        Hold(building, Read_Object(parser));
        break;
      default:
        break;
    }
  }
  return false;
}

Grant_Specific_Building_Entry::~Grant_Specific_Building_Entry() { Cancel(); }

bool Grant_Specific_Building_Entry::Init(Server_Side_Object &value, Schedule *const owner) {
  Hold(marker, &value);
  Set_Schedule(owner);
  return true;
}

int32_t Grant_Specific_Building_Entry::Tick(Server_Settlement &settlement) {
  Server_Player *const player = Entry_World::Player_Of(settlement);
  // The marker is null once it has been lost or used up, and the missing site then makes the tick
  // impossible.
  const Building_Marker_Blueprint *const site = marker != nullptr ? Entry_World::Site_Blueprint(*marker) : nullptr;
  if (site == nullptr || player == nullptr || !Entry_World::Fits(site->Get_Building(), *marker, player)) {
    return TICK_IMPOSSIBLE;
  }
  Hold(building, Entry_World::Found(*site->Get_Building(), *marker, *player, false));
  // A building the world would not take now may be taken later.
  if (building == nullptr) {
    return TICK_WAITING;
  }
  // The building is already held here, so if the marker's reference is released during this call,
  // Release_Safe_Reference does not report the entry as impossible.
  Entry_World::Destroy(*marker);
  Let_Go(marker);
  return TICK_FINISHED;
}

void Grant_Specific_Building_Entry::Cancel() {
  Let_Go(building);
  Let_Go(marker);
}

// Once the building stands the site has served; before, losing it leaves
// nothing to do.
bool Grant_Specific_Building_Entry::Release_Safe_Reference(Safe_Reference_Target *const target,
                                                           const int32_t reason) {
  // The loss of the building is absorbed without a report, and the marker is considered only when
  // the target was not the building.
  if (Let_Go_If_Held(building, target, reason)) {
    return true;
  }
  if (!Let_Go_If_Held(marker, target, reason)) {
    return Report_Unknown_Safe_Reference(reason);
  }
  if (building == nullptr) {
    // The references are dropped before the schedule is told, so nothing of the entry is touched
    // after the report.
    Cancel();
    Report(REPORT_IMPOSSIBLE);
  }
  return true;
}

bool Grant_Specific_Building_Entry::Is_Like(const Schedule_Entry &other) const {
  const auto *const like = dynamic_cast<const Grant_Specific_Building_Entry *>(&other);
  return like != nullptr && like->marker == marker;
}

// A granted entry holds no site any more; its block then names site 0.
bool Grant_Specific_Building_Entry::Save(Text_File_Writer &writer) {
  writer.Write_Indented_Keyword(AI_Save_Keyword::GRANT_SPECIFIC_BUILDING, NO_LINE_END);
  writer.Write_Int(marker != nullptr ? marker->Network_Id() : 0, LINE_END);
  writer.Indent();
  if (building != nullptr) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::BUILDING_GRANTED, NO_LINE_END);
    writer.Write_Int(building->Network_Id(), LINE_END);
  }
  writer.Unindent();
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_GRANT_SPECIFIC_BUILDING, LINE_END);
  return true;
}

bool Grant_Specific_Building_Entry::Load(Text_File_Parser &parser) {
  // Reads the marker's number, which Save writes directly after the keyword, before any line of
  // the block.
  Hold(marker, Read_Object(parser));
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case AI_Save_Keyword::BUILDING_GRANTED:
        Hold(building, Read_Object(parser));
        break;
      default:
        break;
    }
  }
  return false;
}
