/*
 * Carries the construction of one building on a marker through repeated ticks. Each Tick settles
 * which marker to use and whether it still takes the foundation; Engage then assesses the workers,
 * puts the foundation down if there is none and gives the orders. The end of an order comes back
 * through Order_State_Changed to Order_Ended, which reports the entry finished or asks for another
 * try. These steps share the marker, the foundation and the order list.
 */
#include "ai/Construct_Building_Entry.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Entry_World.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "orders/Server_Order.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"

#include <algorithm>

// Virtual calls stop at this class during destruction, so the Cancel below runs whatever a derived
// class overrides.
Site_Construction_Entry::~Site_Construction_Entry() { Cancel(); }

int32_t Site_Construction_Entry::Engage(const Building_Marker_Blueprint &site, Server_Player &player,
                                        const bool waitForWorkers) {
  // Has to be read before Hold fills foundation: taken afterwards it would be true even in the
  // tick that puts the foundation down, and the cost would not be deducted.
  const bool foundationExisted = foundation != nullptr;
  std::vector<Entry_World::Worker> workers;
  switch (Entry_World::Assess_Party(*marker, foundation, workers)) {
    case Entry_World::Party_Answer::IMPOSSIBLE:
      return TICK_IMPOSSIBLE;
    case Entry_World::Party_Answer::NONE_FOUND:
    case Entry_World::Party_Answer::WAIT:
      return TICK_WAITING;
    case Entry_World::Party_Answer::ASSESSED:
      break;
  }
  // A party can be assessed and still give nobody, for instance when it finds two objects and
  // neither has an order queue. With waitForWorkers that ends the tick before anything is placed.
  if (waitForWorkers && workers.empty()) {
    return TICK_WAITING;
  }
  if (foundation == nullptr) {
    Hold(foundation, Entry_World::Found(*site.Get_Foundation(), *marker, player, true));
    if (foundation == nullptr) {
      return TICK_WAITING;
    }
  }
  for (Server_Order *const order : Entry_World::Give_Orders(workers, *site.Get_Construction_Order(), foundation)) {
    orders.push_back(order);
    Observe(*order);
  }
  if (orders.empty()) {
    return TICK_WAITING;
  }
  if (!foundationExisted) {
    player.Deduct_Cost(*site.Get_Foundation());
  }
  return TICK_ENGAGED;
}

// Changes of unlisted orders and unfinished states are ignored. If three orders end without the
// work being done, the first two shrink the list to 2 and 1 and report nothing; the third empties
// it and asks for a retry, with marker and foundation still held for the next Tick.
void Site_Construction_Entry::Order_Ended(const int32_t *const state, Order &order, const bool needFoundation) {
  const auto found = std::find(orders.begin(), orders.end(), &order);
  if (state == nullptr || found == orders.end() || !Is_Finished_State(*state)) {
    return;
  }
  Server_Order *const ended = *found;
  orders.erase(found);
  Stop_Observing(*ended);
  if (Done(*state, *ended) && (!needFoundation || foundation != nullptr)) {
    // Must come before Cancel, which lets go of the marker and leaves no pointer to destroy it by.
    if (marker != nullptr) {
      Entry_World::Destroy(*marker);
    }
    Cancel();
    Report(REPORT_FINISHED);
  } else if (orders.empty()) {
    Report(REPORT_RETRY);
  }
}

void Site_Construction_Entry::Cancel() {
  std::vector<Server_Order *> given;
  // Emptying the list first matters if a state change arrives during Call_Off: Order_Ended then
  // finds no such order, so it neither erases from the list being walked nor reports a retry.
  given.swap(orders);
  for (Server_Order *order : given) {
    Call_Off(order);
  }
  Let_Go(foundation);
  Let_Go(marker);
}

void Site_Construction_Entry::Write_Orders(Text_File_Writer &writer) const {
  for (const Server_Order *const order : orders) {
    Write_Order_Reference(writer, *order);
  }
}

void Site_Construction_Entry::Write_Foundation(Text_File_Writer &writer) const {
  if (foundation != nullptr) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::FOUNDATION, NO_LINE_END);
    writer.Write_Int(foundation->Network_Id(), LINE_END);
  }
}

bool Site_Construction_Entry::Read_Work_Line(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case AI_Save_Keyword::ORDER_ASSIGNED:
      // An order named twice is kept once. Order_Ended erases a single element, so a duplicate
      // would stay behind, keep the list from becoming empty and hold back the retry.
      if (Server_Order *const order = Read_Order_Reference(parser);
          order != nullptr && std::find(orders.begin(), orders.end(), order) == orders.end()) {
        orders.push_back(order);
      }
      return true;
    case AI_Save_Keyword::FOUNDATION:
      Hold(foundation, Read_Object(parser));
      return true;
    default:
      return false;
  }
}

bool Construct_Building_Entry::Init(const Object_Finder_Blueprint &value, Schedule *const owner) {
  finder = &value;
  Set_Schedule(owner);
  return true;
}

// The site is chosen once and kept until its foundation stands; a site that
// stops taking the foundation before then is swapped for another.
int32_t Construct_Building_Entry::Tick(Server_Settlement &settlement) {
  Server_Player *const player = Entry_World::Player_Of(settlement);
  // Without a foundation the held marker is tested again on each tick and replaced if it fails;
  // with one the test is skipped. A null player fails Fits for every marker and so ends as
  // impossible here, while the check further down catches it when a foundation is held.
  if (foundation == nullptr) {
    if (marker != nullptr) {
      const Building_Marker_Blueprint *const site = Entry_World::Site_Blueprint(*marker);
      if (site == nullptr || !Entry_World::Fits(site->Get_Foundation(), *marker, player)) {
        Let_Go(marker);
      }
    }
    if (marker == nullptr && !Choose_Marker(settlement, player)) {
      return TICK_IMPOSSIBLE;
    }
  }
  // A foundation whose site has gone has no party and no order to build it
  // with: nobody can finish it.
  const Building_Marker_Blueprint *const site = marker != nullptr ? Entry_World::Site_Blueprint(*marker) : nullptr;
  if (site == nullptr || site->Get_Construction_Order() == nullptr || player == nullptr) {
    return TICK_IMPOSSIBLE;
  }
  return Engage(*site, *player, false);
}

bool Construct_Building_Entry::Choose_Marker(Server_Settlement &settlement, const Server_Player *const player) {
  Server_Finder_Result_List found;
  if (finder == nullptr || !finder->Find_Server(settlement, found)) {
    return false;
  }
  // The finder's order decides: if the first object is no marker, the second refuses the
  // foundation and the third takes it, the third is held.
  for (Server_Side_Object *const object : found) {
    const Building_Marker_Blueprint *const site = Entry_World::Site_Blueprint(*object);
    if (site != nullptr && Entry_World::Fits(site->Get_Foundation(), *object, player)) {
      Hold(marker, object);
      return true;
    }
  }
  return false;
}

void Construct_Building_Entry::Order_State_Changed(const int32_t *const state, Order &order) {
  Order_Ended(state, order, false);
}

bool Construct_Building_Entry::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  // Neither loss cancels the orders. On the next Tick a lost foundation leads to a new placement
  // test; a lost marker leads to another choice, or to impossible if a foundation is held.
  return Let_Go_If_Held(foundation, target, reason) || Let_Go_If_Held(marker, target, reason) ||
         Report_Unknown_Safe_Reference(reason);
}

bool Construct_Building_Entry::Is_Like(const Schedule_Entry &other) const {
  const auto *const like = dynamic_cast<const Construct_Building_Entry *>(&other);
  return like != nullptr && like->finder == finder;
}

bool Construct_Building_Entry::Save(Text_File_Writer &writer) {
  writer.Write_Keyword_Quoted(AI_Save_Keyword::CONSTRUCT_BUILDING, finder != nullptr ? finder->Get_Name() : "",
                              LINE_END);
  writer.Indent();
  Write_Orders(writer);
  if (marker != nullptr) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::BUILDING_MARKER_SELECTED, NO_LINE_END);
    writer.Write_Int(marker->Network_Id(), LINE_END);
  }
  Write_Foundation(writer);
  writer.Unindent();
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_CONSTRUCT_BUILDING, LINE_END);
  return true;
}

bool Construct_Building_Entry::Load(Text_File_Parser &parser) {
  finder = Object_Finder_Blueprint::Registry.Find_From_Parser(parser);
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    if (parser.Get_Keyword() == AI_Save_Keyword::BUILDING_MARKER_SELECTED) {
      Hold(marker, Read_Object(parser));
    } else {
      Read_Work_Line(parser);
    }
  }
  return false;
}

bool Construct_Specific_Building_Entry::Init(Server_Side_Object &value, Schedule *const owner) {
  Hold(marker, &value);
  Set_Schedule(owner);
  return true;
}

// Unlike the entry that chooses its site, this one puts no foundation down
// before a worker has taken the order.
int32_t Construct_Specific_Building_Entry::Tick(Server_Settlement &settlement) {
  Server_Player *const player = Entry_World::Player_Of(settlement);
  const Building_Marker_Blueprint *const site = marker != nullptr ? Entry_World::Site_Blueprint(*marker) : nullptr;
  if (site == nullptr || site->Get_Construction_Order() == nullptr || player == nullptr) {
    return TICK_IMPOSSIBLE;
  }
  // No other site can stand in, so a refused placement makes the entry impossible, where the
  // choosing entry would look for another marker.
  if (foundation == nullptr && !Entry_World::Fits(site->Get_Foundation(), *marker, player)) {
    return TICK_IMPOSSIBLE;
  }
  return Engage(*site, *player, true);
}

void Construct_Specific_Building_Entry::Order_State_Changed(const int32_t *const state, Order &order) {
  Order_Ended(state, order, true);
}

// The site is the entry's whole purpose: without it nothing is left to do.
bool Construct_Specific_Building_Entry::Release_Safe_Reference(Safe_Reference_Target *const target,
                                                               const int32_t reason) {
  // A lost foundation leaves the entry alive: the next Tick tests the marker again and may put
  // down another.
  if (Let_Go_If_Held(foundation, target, reason)) {
    return true;
  }
  if (!Let_Go_If_Held(marker, target, reason)) {
    return Report_Unknown_Safe_Reference(reason);
  }
  Cancel();
  Report(REPORT_IMPOSSIBLE);
  return true;
}

bool Construct_Specific_Building_Entry::Is_Like(const Schedule_Entry &other) const {
  const auto *const like = dynamic_cast<const Construct_Specific_Building_Entry *>(&other);
  return like != nullptr && like->marker == marker;
}

// A finished entry holds no site any more; its block then names site 0.
bool Construct_Specific_Building_Entry::Save(Text_File_Writer &writer) {
  writer.Write_Indented_Keyword(AI_Save_Keyword::CONSTRUCT_SPECIFIC_BUILDING, NO_LINE_END);
  writer.Write_Int(marker != nullptr ? marker->Network_Id() : 0, LINE_END);
  writer.Indent();
  Write_Orders(writer);
  Write_Foundation(writer);
  writer.Unindent();
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_CONSTRUCT_SPECIFIC_BUILDING, LINE_END);
  return true;
}

bool Construct_Specific_Building_Entry::Load(Text_File_Parser &parser) {
  // The marker's number stands on the opening line, so it is read before Next_Keyword moves on
  // into the block.
  Hold(marker, Read_Object(parser));
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    Read_Work_Line(parser);
  }
  return false;
}
