/*
 * Reads a work order's worker lines and later hands single orders to single workers. Parsing
 * gathers the lines until the block ends, and only then judges whether the work order is usable.
 * Issue_Order works on its own for each worker: it asks the worker's queue, issues the order and
 * then tells the activity listener.
 */
#include "ai/Work_Order_Blueprint.h"

#include "ai/AI_Activity.h"
#include "ai/Worker_Assignment_Blueprint.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "players/Server_Player.h"

#include <string>

Work_Order_Blueprint::Work_Order_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

// Defined here because destroying the assignments needs their complete type, which the header only
// declares.
Work_Order_Blueprint::~Work_Order_Blueprint() = default;

bool Work_Order_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_ASSIGN_WORKERS: {
      auto assignment = std::make_unique<Worker_Assignment_Blueprint>();
      std::string error;
      if (assignment->Read(parser, error)) {
        assignments.push_back(std::move(assignment));
      } else {
        Diagnostic_Trace("Warning: work order \"%s\": ASSIGN_WORKERS line dropped: %s\n", Get_Name().c_str(),
                         error.c_str());
      }
      // A dropped line counts as handled too, so the block is read on and its other lines can
      // still make the work order valid.
      return true;
    }
    case END_OF_BLOCK:
      // Only at the end of the block are all its lines known.
      if (assignments.empty()) {
        Diagnostic_Trace("Work order \"%s\" has no ASSIGN_WORKERS line that reads.\n", Get_Name().c_str());
        OK = false;
      }
      return Named_Blueprint::Parse_Keyword(parser);
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

bool Work_Order_Blueprint::Issue_Order(Server_Side_Object &worker, const Order_Blueprint &order,
                                       Server_Side_Object *const target) const {
  void *part = nullptr;
  if (!worker.Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part)) {
    return false;
  }
  Server_Order_Processor &processor = *static_cast<Server_Order_Processor *>(part);
  // The new order would replace what the worker does; the queue itself
  // decides whether it has to wait for an order that may not be broken off.
  int32_t mode = Order_Processor::MODE_REPLACE;
  const int32_t assessment = processor.Evaluate_Order(&order, mode, target, nullptr, false);
  // A warning does not hold the order back; every verdict but these two refuses it.
  if (assessment != ORDER_WARNING && assessment != ORDER_AVAILABLE) {
    return false;
  }
  if (processor.Issue_Order_On(&order, mode, target) == nullptr) {
    return false;
  }
  // Told only once the order exists. A worker whose owner is not a Server_Player goes unreported,
  // but the order still counts as given.
  if (AI_Activity_Listener *const listener = AI_Activity::Listener()) {
    if (const auto *const player = dynamic_cast<const Server_Player *>(worker.Owning_Player())) {
      listener->Order_Given(*player, worker, order, target);
    }
  }
  return true;
}
