/*
 * Turns the losses of a computer player into replace requests and works them off through schedule
 * entries. A loss re-arms the quiet period and may add a request; Tick, once the period is over,
 * runs the entries of pending requests and moves those that engage to a second list, and
 * Report_Entry later drops them or sends them back. The requests list owns every request and holds
 * the order, while pending and engaged only point into it. A request is on one of those two at a
 * time, and pending follows the order of requests, which the insertions depend on.
 */
#include "ai/Equilibrium_Schedule.h"

#include "ai/AI_Activity.h"
#include "ai/AI_Save_Keywords.h"
#include "ai/AI_Slots.h"
#include "ai/Construct_Building_Entry.h"
#include "ai/Replace_Request.h"
#include "ai/Schedule_Entry.h"
#include "ai/Spawn_Character_Blueprint.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/Keyword_Table.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Equilibrium_Profile_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <algorithm>
#include <vector>

namespace {

// Both the arming of the quiet period and its check in Tick read this clock, so the two times can
// be compared.
float Game_Time() { return Time_Manager::Server_Clock().Current_Time(); }

// The server's own player object of whoever holds the object at the top.
Server_Player *Equilibrium_Player_Of(const Server_Side_Object &object) {
  // Null without an owner, without a server, or when the owner's id finds nothing that is a
  // Server_Player.
  const Server_Side_Object *const owner = object.Owning_Player();
  Server *const server = Server::Instance();
  if (owner == nullptr || server == nullptr) {
    return nullptr;
  }
  return dynamic_cast<Server_Player *>(server->Find_Object(owner->Network_Id()));
}

// Compares addresses only. A request missing from the list is an ordinary case, since Drop_Request
// tries both lists without knowing which one holds it.
template <typename List>
bool Remove_From(List &list, const Replace_Request *request) {
  const auto found = std::find(list.begin(), list.end(), request);
  if (found == list.end()) {
    return false;
  }
  list.erase(found);
  return true;
}

}  // namespace

Equilibrium_Schedule::Equilibrium_Schedule() = default;

Equilibrium_Schedule::~Equilibrium_Schedule() = default;

void Equilibrium_Schedule::Init(AI_Controller *const owner) {
  controller = owner;
  nextSlot = next_ai_slot();
}

// --- Losses.

void Equilibrium_Schedule::Rearm_Wait() { waitUntil = Game_Time() + QUIET_SECONDS; }

// Without a profile every blueprint ranks 0, so requests stay in the order of the losses.
int32_t Equilibrium_Schedule::Priority_Of(const Blueprint *const blueprint) const {
  return profile != nullptr ? profile->Get_Priority(blueprint) : 0;
}

bool Equilibrium_Schedule::May_Replace(const Blueprint *const blueprint) const {
  return profile == nullptr || profile->May_Replace(blueprint);
}

// The wait is re-armed before any check, so a loss that brings no request still delays the others.
// A loss at game time 300 sets waitUntil to 420, and another at 350 moves it on to 470.
void Equilibrium_Schedule::Character_Lost(Server_Side_Object &object, Server_Settlement &settlement) {
  Rearm_Wait();
  const auto *const character = dynamic_cast<const Server_Character *>(&object);
  auto *const blueprint = character != nullptr ? dynamic_cast<Character_Blueprint *>(character->Blueprint()) : nullptr;
  if (blueprint == nullptr || !May_Replace(blueprint)) {
    return;
  }
  Spawn_Character_Blueprint *const spawner = Spawn_Character_Blueprint::Get(*blueprint);
  std::unique_ptr<Schedule_Entry> entry = spawner != nullptr ? spawner->Create_Entry(*this) : nullptr;
  // A request must not be queued without an entry: Tick, Save and Show_Schematics use the entry
  // without a null check.
  if (entry == nullptr) {
    return;
  }
  Add_Request(std::make_unique<Replace_Request>(&settlement, blueprint, std::move(entry)));
}

void Equilibrium_Schedule::Building_Lost(Server_Side_Object &object, Server_Settlement &settlement) {
  Rearm_Wait();
  const auto *const building = dynamic_cast<const Server_Building *>(&object);
  const auto *const blueprint =
      building != nullptr ? dynamic_cast<const Building_Blueprint *>(building->Blueprint()) : nullptr;
  // Whatever can rule out a replacement is checked before the marker is made, so a loss given up
  // on leaves no marker in the world.
  if (blueprint == nullptr || !May_Replace(blueprint)) {
    return;
  }
  const Building_Marker_Blueprint *const markerType = blueprint->Get_AI_Replacement_Marker();
  if (markerType == nullptr) {
    return;
  }
  Server_Player *player = Equilibrium_Player_Of(*building);
  if (player == nullptr) {
    // A building already let go by its settlement still stood for its
    // settlement's player.
    player = Equilibrium_Player_Of(settlement);
  }
  if (player == nullptr) {
    return;
  }
  // Making an object only reads its blueprint.
  Server_Side_Object *const marker =
      player->Create_Owned_Object(const_cast<Building_Marker_Blueprint *>(markerType), building->position,
                                  Server_Player::Camera_Heading{building->pitch, building->heading});
  if (marker == nullptr) {
    return;
  }
  if (AI_Activity_Listener *const listener = AI_Activity::Listener()) {
    listener->Founded(*player, *marker);
  }
  auto entry = std::make_unique<Construct_Specific_Building_Entry>();
  // The entry works on the marker just made, and is given this schedule as the one it belongs to.
  entry->Init(*marker, this);
  Add_Request(std::make_unique<Replace_Request>(&settlement, blueprint, std::move(entry)));
}

// --- The lists.

void Equilibrium_Schedule::Add_Request(std::unique_ptr<Replace_Request> request) {
  // The plain pointer is taken first because the unique_ptr is empty once it has been moved into
  // requests, and pending still needs the address.
  Replace_Request *const added = request.get();
  const int32_t priority = Priority_Of(added->Get_Lost_Blueprint());
  auto position = requests.begin();
  auto pendingPosition = pending.begin();
  // Passing over equal priorities puts a newcomer behind its equals. With priorities 5, 3, 3, 1, a
  // new 3 lands before the 1. The pending position advances only past requests that are pending,
  // so it ends at the matching place in the shorter list.
  for (; position != requests.end() && Priority_Of((*position)->Get_Lost_Blueprint()) >= priority; ++position) {
    if (pendingPosition != pending.end() && *pendingPosition == position->get()) {
      ++pendingPosition;
    }
  }
  requests.insert(position, std::move(request));
  pending.insert(pendingPosition, added);
}

// Walks requests up to the given one and steps over the pending ones that precede it. With
// requests A, B, C, D and A, D pending, C goes in before D. The request must still be in requests;
// otherwise it would end up last.
void Equilibrium_Schedule::Insert_Pending(Replace_Request *const request) {
  auto pendingPosition = pending.begin();
  for (const std::unique_ptr<Replace_Request> &each : requests) {
    if (each.get() == request) {
      break;
    }
    if (pendingPosition != pending.end() && *pendingPosition == each.get()) {
      ++pendingPosition;
    }
  }
  pending.insert(pendingPosition, request);
}

// Deleting the entry cancels its orders and lets go of what it holds.
void Equilibrium_Schedule::Drop_Request(Replace_Request *const request) {
  // The plain pointers go before the owner, so neither list is left pointing at a deleted request.
  Remove_From(pending, request);
  Remove_From(engaged, request);
  requests.remove_if([request](const std::unique_ptr<Replace_Request> &each) { return each.get() == request; });
}

// Only pending requests are checked against the new profile, as engaged ones already have work
// under way. All that remain are then ranked again.
void Equilibrium_Schedule::Set_Profile(const Equilibrium_Profile_Blueprint *const newProfile) {
  profile = newProfile;
  if (requests.empty()) {
    return;
  }
  // A copy is walked because Drop_Request erases from pending.
  const std::vector<Replace_Request *> waiting(pending.begin(), pending.end());
  for (Replace_Request *const request : waiting) {
    if (!May_Replace(request->Get_Lost_Blueprint())) {
      Drop_Request(request);
    }
  }
  // Inserting the requests again in their old order keeps that order among those the new profile
  // ranks equal.
  std::list<std::unique_ptr<Replace_Request>> previous;
  previous.swap(requests);
  pending.clear();
  for (std::unique_ptr<Replace_Request> &request : previous) {
    Add_Request(std::move(request));
  }
  // Add_Request makes every request pending, so those already engaged are taken out again. The
  // engaged list itself was not touched.
  for (const Replace_Request *const request : engaged) {
    Remove_From(pending, request);
  }
}

// Tick and Save dereference the settlement of a request, so its requests have to go before the
// settlement does. They are collected first because dropping one erases from the list being
// walked.
void Equilibrium_Schedule::Remove_Settlement(const Server_Settlement *const settlement) {
  std::vector<Replace_Request *> gone;
  for (const std::unique_ptr<Replace_Request> &request : requests) {
    if (request->Get_Settlement() == settlement) {
      gone.push_back(request.get());
    }
  }
  for (Replace_Request *const request : gone) {
    Drop_Request(request);
  }
}

// --- Working.

int32_t Equilibrium_Schedule::Tick() {
  if (Wait_For_Slot()) {
    return TICK_IDLE;
  }
  // Having no requests also answers idle, so a player without losses does not report a completed
  // schedule.
  if (Game_Time() < waitUntil || requests.empty()) {
    return TICK_IDLE;
  }
  if (pending.empty()) {
    return engaged.empty() ? TICK_COMPLETED : TICK_IDLE;
  }
  bool changed = false;
  // The entries are run from a copy, since both this loop and the work of an entry can change
  // pending. The search below compares addresses without dereferencing them, so a dropped request
  // does no harm there.
  const std::vector<Replace_Request *> waiting(pending.begin(), pending.end());
  for (Replace_Request *const request : waiting) {
    // A request an earlier entry's work dropped is not tried.
    if (std::find(pending.begin(), pending.end(), request) == pending.end()) {
      continue;
    }
    switch (request->Get_Entry()->Tick(*request->Get_Settlement())) {
      // From here on the entry is no longer ticked by this loop; its outcome arrives through
      // Report_Entry.
      case Schedule_Entry::TICK_ENGAGED:
        Remove_From(pending, request);
        engaged.push_back(request);
        changed = true;
        break;
      case Schedule_Entry::TICK_FINISHED:
      case Schedule_Entry::TICK_IMPOSSIBLE:
        Drop_Request(request);
        changed = true;
        break;
      // Any other answer leaves the request pending at its rank, to be tried again on a later
      // tick.
      default:
        break;
    }
  }
  return changed ? TICK_CHANGED : TICK_IDLE;
}

// Finished and impossible destroy the request together with the reporting entry before this
// returns, so the entry must not touch its own members after the call.
void Equilibrium_Schedule::Report_Entry(Schedule_Entry *const entry, const int32_t outcome) {
  const auto found = std::find_if(engaged.begin(), engaged.end(),
                                  [entry](const Replace_Request *request) { return request->Get_Entry() == entry; });
  if (found == engaged.end()) {
    return;
  }
  // Kept apart from the iterator, which is invalid once the request is erased from engaged.
  Replace_Request *const request = *found;
  switch (outcome) {
    case REPORT_FINISHED:
    case REPORT_IMPOSSIBLE:
      Drop_Request(request);
      break;
    case REPORT_RETRY:
      engaged.erase(found);
      Insert_Pending(request);
      Rearm_Wait();
      break;
    default:
      break;
  }
}

void Equilibrium_Schedule::Show_Schematics(Schematic_Registry &registry) {
  for (Replace_Request *const request : engaged) {
    request->Get_Entry()->Show_Schematics(registry, static_cast<int32_t>(Colour::Purple.argb));
  }
}

// --- The saved block.

bool Equilibrium_Schedule::Save(Text_File_Writer &writer) const {
  namespace K = AI_Save_Keyword;
  writer.Add_Keyword_Table(&AI_Save_Keywords());
  writer.Write_Indented_Keyword(K::EQUILIBRIUM_SCHEDULE, LINE_END);
  writer.Indent();
  if (profile != nullptr) {
    writer.Write_Keyword_Quoted(K::EQUILIBRIUM_PROFILE, profile->Get_Name(), LINE_END);
  }
  // Requests are written in rank order, which lets Read_Request append them without ranking them
  // again.
  for (const std::unique_ptr<Replace_Request> &request : requests) {
    writer.Write_Indented_Keyword(K::REPLACE_REQUEST, LINE_END);
    writer.Indent();
    writer.Write_Indented_Keyword(K::SETTLEMENT, NO_LINE_END);
    writer.Write_Int(request->Get_Settlement()->Network_Id(), LINE_END);
    const auto *const named = dynamic_cast<const Named_Blueprint *>(request->Get_Lost_Blueprint());
    // The keyword tells the reader which registry to search for the name.
    writer.Write_Keyword_Quoted(request->Is_Character_Lost() ? K::CHARACTER_LOST : K::BUILDING_LOST,
                                named != nullptr ? named->Get_Name() : std::string(), LINE_END);
    request->Get_Entry()->Save(writer);
    writer.Unindent();
    writer.Write_Indented_Keyword(K::END_REPLACE_REQUEST, LINE_END);
    // The list a request was on is written after its end word, so Read_Request reads one line
    // beyond the request's block.
    const bool isPending = std::find(pending.begin(), pending.end(), request.get()) != pending.end();
    writer.Write_Indented_Keyword(isPending ? K::PENDING : K::ENGAGED, LINE_END);
  }
  writer.Unindent();
  writer.Write_Indented_Keyword(K::END_EQUILIBRIUM_SCHEDULE, BLANK_LINE_END);
  return true;
}

// Returns true once the schedule's end word is reached, here or inside Read_Request, and false
// when the file ends first. Unknown keywords are passed over.
bool Equilibrium_Schedule::Load_Body(Text_File_Parser &parser) {
  parser.Add_Keyword_Table(&AI_Save_Keywords());
  // The remaining wait is not saved. Zero holds nothing back, so loaded requests can be worked on
  // until a new loss or retry arms the wait.
  waitUntil = 0.0f;
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case AI_Save_Keyword::EQUILIBRIUM_PROFILE:
        profile = Equilibrium_Profile_Blueprint::Registry.Find_From_Parser(parser);
        break;
      case AI_Save_Keyword::REPLACE_REQUEST:
        switch (Read_Request(parser)) {
          case Read_Result::END_OF_FILE:
            return false;
          // The end word met inside a request is the schedule's own, so the block is closed here
          // and nothing more is read.
          case Read_Result::BLOCK_ENDED:
            parser.End_Block();
            return true;
          case Read_Result::READ:
            break;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

// The lines of a request come in a fixed order and are read by place. A
// request whose settlement, blueprint or entry does not resolve is dropped
// and the rest of the schedule still read; the reading never runs past the
// schedule's own end.
Equilibrium_Schedule::Read_Result Equilibrium_Schedule::Read_Request(Text_File_Parser &parser) {
  // With any other kind of parser the settlement cannot be resolved, so the request is read
  // through and then dropped.
  auto *const saveParser = dynamic_cast<Save_Game_Parser *>(&parser);
  const auto next_line = [&parser]() {
    if (!parser.Next_Keyword()) {
      return Read_Result::END_OF_FILE;
    }
    return parser.Get_Keyword() == END_OF_BLOCK ? Read_Result::BLOCK_ENDED : Read_Result::READ;
  };

  Read_Result result = next_line();
  if (result != Read_Result::READ) {
    return result;
  }
  Server_Side_Object *const object = saveParser != nullptr ? saveParser->Read_Object_Reference() : nullptr;
  Server_Settlement *const settlement = dynamic_cast<Server_Settlement *>(object);

  if ((result = next_line()) != Read_Result::READ) {
    return result;
  }
  const Blueprint *lostBlueprint = nullptr;
  if (parser.Get_Keyword() == AI_Save_Keyword::CHARACTER_LOST) {
    lostBlueprint = Character_Blueprint::Registry.Find_From_Parser(parser);
  } else {
    lostBlueprint = Building_Blueprint::Registry.Find_From_Parser(parser);
  }

  if ((result = next_line()) != Read_Result::READ) {
    return result;
  }
  std::unique_ptr<Schedule_Entry> entry = Schedule_Entry::Read_Saved_Entry(parser, this);
  // Passes over what an entry that was not read left, up to the request's
  // end.
  if (entry != nullptr || parser.Get_Keyword() != AI_Save_Keyword::END_REPLACE_REQUEST) {
    do {
      if ((result = next_line()) != Read_Result::READ) {
        return result;
      }
    } while (parser.Get_Keyword() != AI_Save_Keyword::END_REPLACE_REQUEST);
  }

  // Only the end of the file loses the request here. If the schedule ends in place of the state
  // line, the request is still kept, as engaged, and the result tells Load_Body to stop.
  if ((result = next_line()) == Read_Result::END_OF_FILE) {
    return result;
  }
  const bool isPending = result == Read_Result::READ && parser.Get_Keyword() == AI_Save_Keyword::PENDING;
  if (settlement != nullptr && lostBlueprint != nullptr && entry != nullptr) {
    // Appended rather than passed to Add_Request, which would rank it and make it pending whatever
    // the save says.
    requests.push_back(std::make_unique<Replace_Request>(settlement, lostBlueprint, std::move(entry)));
    (isPending ? pending : engaged).push_back(requests.back().get());
  }
  return result;
}
