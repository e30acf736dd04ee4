/*
 * Carries a settlement's schedule from start to completion or timeout by moving its entries
 * between four lists. The entries vector owns them and fixes their order, while pending, engaged,
 * finished and impossible hold borrowed pointers, and an entry is in at most one of these lists.
 * Tick tries the pending entries and files them by their answers; an engaged entry moves on
 * through Report_Entry when its orders end. Start builds the entries from the blueprint, whereas a
 * loaded schedule gets them from Load_Body and its settlement from Restore, which must be set
 * before entries are ticked.
 */
#include "ai/Settlement_Schedule.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/AI_Slots.h"
#include "ai/Compound_Schedule_Entry_Blueprint.h"
#include "ai/Schedule_Blueprint.h"
#include "ai/Schedule_Entry.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "objects/Schematic.h"
#include "objects/Schematic_Registry.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <algorithm>

namespace {

bool Settlement_Holds(const std::list<Schedule_Entry *> &list, const Schedule_Entry *entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

}  // namespace

Settlement_Schedule::Settlement_Schedule() = default;

// The lists are emptied first, so that an entry reporting while it is
// deleted finds itself in none of them.
Settlement_Schedule::~Settlement_Schedule() {
  pending.clear();
  engaged.clear();
  finished.clear();
  impossible.clear();
  entries.clear();
}

bool Settlement_Schedule::Start(Server_Settlement &newSettlement) {
  settlement = &newSettlement;
  nextSlot = next_ai_slot();
  Schedule_Blueprint *const blueprint = Get_Blueprint();
  if (blueprint == nullptr) {
    return true;
  }
  // Runs before any entry exists, so its effects stand even when no entries follow and Start
  // answers false.
  Run_On_Settlement(blueprint->Get_Start_Sequence(), "Start");
  for (const std::unique_ptr<Compound_Schedule_Entry_Blueprint> &line : blueprint->Get_Entry_Blueprints()) {
    line->Add_Entries(newSettlement, *this, entries);
  }
  if (entries.empty()) {
    return false;
  }
  for (const std::unique_ptr<Schedule_Entry> &entry : entries) {
    pending.push_back(entry.get());
  }
  Report_Activity(AI_Activity_Listener::Schedule_Event::STARTED);
  Tick();
  return true;
}

// Sets only the settlement and a fresh slot: the start sequence is not run again and no entries
// are made, so loaded lists stay as they are.
void Settlement_Schedule::Restore(Server_Settlement &newSettlement) {
  settlement = &newSettlement;
  nextSlot = next_ai_slot();
}

int32_t Settlement_Schedule::Tick() {
  if (Wait_For_Slot()) {
    return TICK_IDLE;
  }
  if (pending.empty()) {
    // Engaged entries still hold completion back, but impossible ones do not: with one entry
    // finished and one impossible the schedule completes.
    if (!engaged.empty()) {
      return TICK_IDLE;
    }
    if (Schedule_Blueprint *const blueprint = Get_Blueprint()) {
      Run_On_Settlement(blueprint->Get_Completion_Sequence(), "Completion");
    }
    Report_Activity(AI_Activity_Listener::Schedule_Event::COMPLETED);
    return TICK_COMPLETED;
  }
  if (Tick_Pending()) {
    // Progress ends the idle stretch, so the next one starts from zero and evaluates the timeout
    // anew.
    inactiveSince = NOT_MEASURING;
    return TICK_CHANGED;
  }
  if (Check_Timeout()) {
    Report_Activity(AI_Activity_Listener::Schedule_Event::TIMED_OUT);
    return TICK_TIMED_OUT;
  }
  return TICK_IDLE;
}

// Entries are visited from a copy of pending: an entry's tick may give
// orders that end at once, and its report then moves it (or another entry)
// while the walk is under way. An entry that left pending that way counts
// as a change and its answer is not acted on again.
bool Settlement_Schedule::Tick_Pending() {
  bool changed = false;
  std::vector<Schedule_Entry *> heldBack;
  const std::vector<Schedule_Entry *> visit(pending.begin(), pending.end());
  for (Schedule_Entry *const entry : visit) {
    if (!Settlement_Holds(pending, entry)) {
      continue;
    }
    // If A and B are alike and C is not, A waiting makes the walk skip B and go on to C; had A
    // been engaged, B would get its try too.
    const bool like = std::any_of(heldBack.begin(), heldBack.end(),
                                  [entry](const Schedule_Entry *held) { return entry->Is_Like(*held); });
    if (like) {
      continue;
    }
    const int32_t outcome = entry->Tick(*settlement);
    // An entry whose order ended inside its own tick may already be in finished; acting on a
    // TICK_ENGAGED answer would pull it back into engaged.
    if (!Settlement_Holds(pending, entry)) {
      changed = true;
      continue;
    }
    switch (outcome) {
      case Schedule_Entry::TICK_ENGAGED:
        Move_To(entry, engaged);
        changed = true;
        break;
      case Schedule_Entry::TICK_FINISHED:
        Move_To(entry, finished);
        changed = true;
        break;
      case Schedule_Entry::TICK_IMPOSSIBLE:
        Move_To(entry, impossible);
        changed = true;
        break;
      case Schedule_Entry::TICK_WAITING:
        heldBack.push_back(entry);
        break;
      case Schedule_Entry::TICK_WAITING_WITH_NEWS:
        // Holds back like entries just as TICK_WAITING does, but the changed result also makes
        // Tick clear the idle measuring.
        heldBack.push_back(entry);
        changed = true;
        break;
      default:
        break;
    }
  }
  return changed;
}

// A stretch without progress is timed only while no entry is engaged: the
// engaged ones are waiting for their orders, which is not idleness. The
// timeout is evaluated once, when the stretch begins.
bool Settlement_Schedule::Check_Timeout() {
  const Schedule_Blueprint *const blueprint = Get_Blueprint();
  if (blueprint == nullptr || blueprint->Get_Inactive_Timeout() == nullptr || !engaged.empty()) {
    return false;
  }
  const float now = Time_Manager::Server_Clock().Current_Time();
  if (inactiveSince == NOT_MEASURING) {
    inactiveSince = now;
    inactivityTimeout = blueprint->Get_Inactive_Timeout()->Evaluate_Server(*settlement);
    return false;
  }
  // Strictly greater: with a stretch begun at 100 and a timeout of 60, time 160 is still in bounds
  // and only a later idle tick times out.
  return now - inactiveSince > inactivityTimeout;
}

void Settlement_Schedule::Report_Entry(Schedule_Entry *const entry, const int32_t outcome) {
  const bool wasEngaged = Settlement_Holds(engaged, entry);
  // Reports count only from pending or engaged entries, so a late one cannot move an entry already
  // finished or impossible.
  if (!wasEngaged && !Settlement_Holds(pending, entry)) {
    return;
  }
  switch (outcome) {
    case REPORT_FINISHED:
      Move_To(entry, finished);
      break;
    case REPORT_RETRY:
      // A pending entry needs no move: it keeps its place and is tried again at a later tick.
      if (wasEngaged) {
        Back_To_Pending(entry);
      }
      break;
    case REPORT_IMPOSSIBLE:
      Move_To(entry, impossible);
      break;
    default:
      break;
  }
}

void Settlement_Schedule::Move_To(Schedule_Entry *const entry, std::list<Schedule_Entry *> &to) {
  // Removing from all four keeps the entry in one list whatever it was in before; remove does
  // nothing where it is absent.
  pending.remove(entry);
  engaged.remove(entry);
  finished.remove(entry);
  impossible.remove(entry);
  to.push_back(entry);
}

// Before the first pending entry that comes later in schedule order.
void Settlement_Schedule::Back_To_Pending(Schedule_Entry *const entry) {
  engaged.remove(entry);
  auto order = [this](const Schedule_Entry *of) {
    return std::find_if(entries.begin(), entries.end(),
                        [of](const std::unique_ptr<Schedule_Entry> &held) { return held.get() == of; }) -
           entries.begin();
  };
  // With entries A, B, C, D and pending A, D, a returning C has position 2; D at 3 is the first
  // later one, so pending becomes A, C, D. With no later one it goes to the end.
  const auto position = order(entry);
  const auto before = std::find_if(pending.begin(), pending.end(),
                                   [&order, position](const Schedule_Entry *other) { return order(other) > position; });
  pending.insert(before, entry);
}

Settlement_Schedule::Entry_List Settlement_Schedule::List_Of(const Schedule_Entry *const entry) const {
  if (Settlement_Holds(pending, entry)) {
    return Entry_List::PENDING;
  }
  if (Settlement_Holds(engaged, entry)) {
    return Entry_List::ENGAGED;
  }
  if (Settlement_Holds(finished, entry)) {
    return Entry_List::FINISHED;
  }
  if (Settlement_Holds(impossible, entry)) {
    return Entry_List::IMPOSSIBLE;
  }
  return Entry_List::NONE;
}

// The settlement in white; finished work in black, work under way in
// white; pending and impossible entries have nothing to show.
void Settlement_Schedule::Show_Schematics(Schematic_Registry &registry) {
  if (settlement != nullptr) {
    if (Renderable *const shown = registry.Find_Schematic(settlement->Network_Id())) {
      Set_Schematic_Colour(*shown, Colour::White.argb);
    }
  }
  for (Schedule_Entry *const entry : finished) {
    entry->Show_Schematics(registry, static_cast<int32_t>(Colour::Black.argb));
  }
  for (Schedule_Entry *const entry : engaged) {
    entry->Show_Schematics(registry, static_cast<int32_t>(Colour::White.argb));
  }
}

void Settlement_Schedule::Run_On_Settlement(Action_Sequence &sequence, const char *const label) {
  Run_Sequence(sequence, label, settlement, "Settlement");
}

void Settlement_Schedule::Report_Activity(const AI_Activity_Listener::Schedule_Event event) const {
  AI_Activity_Listener *const listener = AI_Activity::Listener();
  const Schedule_Blueprint *const blueprint = Get_Blueprint();
  auto *const player = settlement != nullptr ? dynamic_cast<Server_Player *>(settlement->Owner()) : nullptr;
  if (listener != nullptr && blueprint != nullptr && player != nullptr) {
    listener->Schedule_Changed(*player, blueprint->Get_Name(), event);
  }
}

bool Settlement_Schedule::Load_Body(Text_File_Parser &parser) {
  bodyEnded = false;
  while (!bodyEnded && parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    Read_Keyword(parser);
  }
  // Read_Keyword met the end word and has already closed the block, so End_Block is not called a
  // second time.
  if (bodyEnded) {
    return true;
  }
  parser.End_Block();
  return false;
}

void Settlement_Schedule::Read_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() == AI_Save_Keyword::INACTIVE_TIMEOUT) {
    parser.Read_Float(inactivityTimeout, CONSUME);
    parser.Read_Float(inactiveSince, CONSUME);
    return;
  }
  std::unique_ptr<Schedule_Entry> entry = Schedule_Entry::Read_Saved_Entry(parser, this);
  if (entry == nullptr) {
    return;
  }
  Schedule_Entry *const read = entry.get();
  // Added in file order, which Save_Body takes from this same vector, so schedule order survives a
  // save and load.
  entries.push_back(std::move(entry));
  // The word after an entry's block names its list. If the file ends here or the word is unknown,
  // the entry is owned but in no list, so it is never ticked.
  if (!parser.Next_Keyword()) {
    return;
  }
  switch (parser.Get_Keyword()) {
    case AI_Save_Keyword::PENDING:
      pending.push_back(read);
      break;
    case AI_Save_Keyword::ENGAGED:
      engaged.push_back(read);
      break;
    case AI_Save_Keyword::FINISHED:
      finished.push_back(read);
      break;
    case AI_Save_Keyword::IMPOSSIBLE:
      impossible.push_back(read);
      break;
    case END_OF_BLOCK:
      // A block cut short after its last entry still ends here.
      parser.End_Block();
      bodyEnded = true;
      break;
    default:
      break;
  }
}

bool Settlement_Schedule::Save_Body(Text_File_Writer &writer) const {
  bool saved = true;
  writer.Indent();
  // Left out while no stretch is being timed. The timeout comes first, then the start of the
  // stretch, as Read_Keyword reads them.
  if (inactiveSince != NOT_MEASURING) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::INACTIVE_TIMEOUT, NO_LINE_END);
    writer.Write_Float(inactivityTimeout, NO_LINE_END);
    writer.Write_Float(inactiveSince, LINE_END);
  }
  for (const std::unique_ptr<Schedule_Entry> &entry : entries) {
    const int32_t listWord = List_Word(entry.get());
    // An entry in no list is never ticked again: it has nothing to keep,
    // and a block without its list word would swallow the next line.
    if (listWord == 0) {
      continue;
    }
    // Save stands before && so that every listed entry is written even after one has failed.
    saved = entry->Save(writer) && saved;
    writer.Write_Indented_Keyword(listWord, LINE_END);
  }
  writer.Unindent();
  return saved;
}

int32_t Settlement_Schedule::List_Word(const Schedule_Entry *const entry) const {
  switch (List_Of(entry)) {
    case Entry_List::PENDING:
      return AI_Save_Keyword::PENDING;
    case Entry_List::ENGAGED:
      return AI_Save_Keyword::ENGAGED;
    case Entry_List::FINISHED:
      return AI_Save_Keyword::FINISHED;
    case Entry_List::IMPOSSIBLE:
      return AI_Save_Keyword::IMPOSSIBLE;
    case Entry_List::NONE:
      break;
  }
  // Zero stands for no list and makes Save_Body skip the entry.
  return 0;
}
