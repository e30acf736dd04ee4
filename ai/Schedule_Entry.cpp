/*
 * Holds what the kinds of schedule entry share: rebuilding a saved entry from its keyword, holding
 * objects by back reference, and following the orders an entry has given. A slot and its back
 * reference change together, so slots are to be set through Hold and Let_Go, not by plain
 * assignment. Orders are observed instead, and are saved as their performer's network id and their
 * index with it, from which loading finds them again.
 */
#include "ai/Schedule_Entry.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Construct_Building_Entry.h"
#include "ai/Grant_Building_Entry.h"
#include "ai/Grant_Character_Entry.h"
#include "ai/Perform_Individual_Upgrade_Entry.h"
#include "ai/Perform_Upgrade_Entry.h"
#include "ai/Schedule.h"
#include "ai/Spawn_Character_Entry.h"
#include "clientserver/Server.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Server_Order.h"

namespace {

// Ties the head word of a saved entry to the end word of its block and to the function that makes
// the empty entry.
struct Entry_Kind {
  int32_t word;
  int32_t endWord;
  std::unique_ptr<Schedule_Entry> (*make)();
};

// Gives the makers one common signature, so that entries of different types fit in one table; Kind
// needs a default constructor.
template <typename Kind>
std::unique_ptr<Schedule_Entry> Make() {
  return std::make_unique<Kind>();
}

// The first row with the word is used, so a word belongs in one row only. An entry kind without a
// row cannot be read back: Read_Saved_Entry answers null for it.
constexpr Entry_Kind ENTRY_KINDS[] = {
    {AI_Save_Keyword::CONSTRUCT_BUILDING, AI_Save_Keyword::END_CONSTRUCT_BUILDING, Make<Construct_Building_Entry>},
    {AI_Save_Keyword::CONSTRUCT_SPECIFIC_BUILDING, AI_Save_Keyword::END_CONSTRUCT_SPECIFIC_BUILDING,
     Make<Construct_Specific_Building_Entry>},
    {AI_Save_Keyword::GRANT_BUILDING, AI_Save_Keyword::END_GRANT_BUILDING, Make<Grant_Building_Entry>},
    {AI_Save_Keyword::GRANT_CHARACTER, AI_Save_Keyword::END_GRANT_CHARACTER, Make<Grant_Character_Entry>},
    {AI_Save_Keyword::GRANT_SPECIFIC_BUILDING, AI_Save_Keyword::END_GRANT_SPECIFIC_BUILDING,
     Make<Grant_Specific_Building_Entry>},
    {AI_Save_Keyword::PERFORM_INDIVIDUAL_UPGRADE, AI_Save_Keyword::END_PERFORM_INDIVIDUAL_UPGRADE,
     Make<Perform_Individual_Upgrade_Entry>},
    {AI_Save_Keyword::PERFORM_UPGRADE, AI_Save_Keyword::END_PERFORM_UPGRADE, Make<Perform_Upgrade_Entry>},
    {AI_Save_Keyword::SPAWN_CHARACTER, AI_Save_Keyword::END_SPAWN_CHARACTER, Make<Spawn_Character_Entry>},
};

}  // namespace

std::unique_ptr<Schedule_Entry> Schedule_Entry::Read_Saved_Entry(Text_File_Parser &parser, Schedule *const schedule) {
  const int32_t word = parser.Get_Keyword();
  for (const Entry_Kind &kind : ENTRY_KINDS) {
    if (kind.word != word) {
      continue;
    }
    std::unique_ptr<Schedule_Entry> entry = kind.make();
    // Set before loading, so that a report made while the entry loads would already reach the
    // schedule.
    entry->Set_Schedule(schedule);
    // If the block does not open or the entry does not load, the half-read entry is deleted on
    // return.
    if (!parser.Begin_Block(kind.endWord) || !entry->Load(parser)) {
      return nullptr;
    }
    return entry;
  }
  return nullptr;
}

void Schedule_Entry::Report(const int32_t outcome) {
  if (schedule != nullptr) {
    schedule->Report_Entry(this, outcome);
  }
}

// Registered once, on the first call, and the same number from then on. Hold and Let_Go must pass
// the same reason, and Let_Go_If_Held knows this class's references by it.
int32_t Schedule_Entry::Held_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Schedule Entry");
  return reason;
}

// The old object is let go before the new one is held, so a slot never stands for two references;
// a null object just empties it.
void Schedule_Entry::Hold(Server_Side_Object *&slot, Server_Side_Object *const object) {
  Let_Go(slot);
  if (object != nullptr) {
    object->Add_Back_Reference(this, Held_Reason(), __LINE__, __FILE__);
    slot = object;
  }
}

// The slot is cleared before the release, so that anything the release sets off finds it empty. An
// empty slot is left as it is, so a second call does nothing.
void Schedule_Entry::Let_Go(Server_Side_Object *&slot) {
  Server_Side_Object *const held = slot;
  slot = nullptr;
  if (held != nullptr) {
    held->Release_Back_Reference(this, Held_Reason(), __LINE__, __FILE__);
  }
}

// False leaves the slot alone, so a caller with several slots can try the next. True means that
// the target was held here for this class's reason and has been let go.
bool Schedule_Entry::Let_Go_If_Held(Server_Side_Object *&slot, const Safe_Reference_Target *const target,
                                    const int32_t reason) {
  if (slot == nullptr || reason != Held_Reason() || static_cast<const Safe_Reference_Target *>(slot) != target) {
    return false;
  }
  Let_Go(slot);
  return true;
}

// Termination alone is not enough: an order also ends when its performer is gone, so there must be
// an owner that is not itself terminated.
bool Schedule_Entry::Done(const int32_t state, const Server_Order &order) {
  const auto *const performer = order.Owner();
  return state == PROCESS_TERMINATED && performer != nullptr && !performer->Is_Terminated();
}

void Schedule_Entry::Observe(Server_Order &order) { order.Add_Observer(this); }

void Schedule_Entry::Stop_Observing(Server_Order &order) { order.Remove_Observer(this); }

// Observing stops before the cancel, so that the entry is not told of an end it brought about
// itself; the caller's pointer is already null by then.
void Schedule_Entry::Call_Off(Server_Order *&order) {
  Server_Order *const given = order;
  order = nullptr;
  if (given != nullptr) {
    Stop_Observing(*given);
    given->Cancel();
  }
}

// Without a performer the pair is 0 and -1. Read_Object takes the 0 for no object, so such a line
// reads back as no order.
void Schedule_Entry::Write_Order_Reference(Text_File_Writer &writer, const Server_Order &order) {
  const auto *const performer = order.Owner();
  writer.Write_Indented_Keyword(AI_Save_Keyword::ORDER_ASSIGNED, NO_LINE_END);
  writer.Write_Int(performer != nullptr ? performer->Network_Id() : 0, NO_LINE_END);
  writer.Write_Int(performer != nullptr ? performer->Index_Of(&order) : -1, LINE_END);
}

Server_Order *Schedule_Entry::Read_Order_Reference(Text_File_Parser &parser) {
  Server_Side_Object *const performer = Read_Object(parser);
  int32_t index = -1;
  // Read before the performer is tested, so that the line's second number is taken even when the
  // performer is gone.
  parser.Read_Int(index, CONSUME);
  void *part = nullptr;
  if (performer == nullptr || !performer->Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part)) {
    return nullptr;
  }
  auto *const order = dynamic_cast<Server_Order *>(static_cast<Server_Order_Processor *>(part)->Get_Order_At(index));
  // An order that has ended is purged soon and never tells of its end again.
  if (order == nullptr || order->Is_Finished()) {
    return nullptr;
  }
  // The saved pair says nothing of observers, so the link is made anew; without it the entry would
  // not hear of the order's end.
  Observe(*order);
  return order;
}

Server_Side_Object *Schedule_Entry::Read_Object(Text_File_Parser &parser) {
  int32_t id = 0;
  parser.Read_Int(id, CONSUME);
  const Server *const server = Server::Instance();
  return server != nullptr && id != 0 ? server->Find_Object(id) : nullptr;
}
