/*
 * Builds the list of commands offered for an object kind and answers questions about it. Parsed
 * lines reach the list through Offer, which keeps out nulls and repeats, and Late_Resolve then
 * settles the order that Get_Offered_Command exposes by index. Accepts_Order works from the same
 * list, so offering a command is also what makes its order acceptable.
 */
#include "gameset/Order_Processor_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"

#include <algorithm>
#include <string>

bool Order_Processor_Blueprint::Offers_Command(const Command_Blueprint *const command) const {
  if (command == nullptr) {
    return false;
  }
  if (command == Well_Known_Blueprints::Follow_Command) {
    return true;
  }
  return std::find(offeredCommands.begin(), offeredCommands.end(), command) != offeredCommands.end();
}

bool Order_Processor_Blueprint::Accepts_Order(const Order_Blueprint *const order) const {
  if (order == nullptr) {
    return false;
  }
  if (order == Well_Known_Blueprints::Follow_Order) {
    return true;
  }
  for (const Command_Blueprint *const command : offeredCommands) {
    const Order_Blueprint *const issued = command->Get_Order();
    if (issued == order) {
      return true;
    }
    // A command without an order of its own stands for the order of its name.
    if (issued == nullptr && command->Get_Name() == order->Get_Name()) {
      return true;
    }
  }
  return false;
}

Command_Blueprint *Order_Processor_Blueprint::Get_Offered_Command(const int32_t index) const {
  if (index < 0 || index >= Get_Offered_Command_Count()) {
    return nullptr;
  }
  return offeredCommands[static_cast<size_t>(index)];
}

bool Order_Processor_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_OFFERS_COMMAND:
      Offer(Command_Blueprint::Registry.Find_From_Parser(parser));
      return true;
    case GSK_CAN_SPAWN:
      Parse_Can_Spawn(parser);
      return true;
    default:
      return Item_Bearer_Blueprint::Parse_Keyword(parser);
  }
}

void Order_Processor_Blueprint::Parse_Can_Spawn(Text_File_Parser &parser) {
  std::string unitName;
  parser.Read_Quoted_String(unitName, CONSUME);
  // A unit named Knight is looked up as the command "Spawn Knight"; a null result is dropped by
  // Offer.
  Offer(Command_Blueprint::Registry.Find_By_Name("Spawn " + unitName));
}

void Order_Processor_Blueprint::Offer(Command_Blueprint *const command) {
  // Offers_Command also answers true for the follow command, so once that command is known it is
  // not stored in the list.
  if (command == nullptr || Offers_Command(command)) {
    return;
  }
  offeredCommands.push_back(command);
}

void Order_Processor_Blueprint::Late_Resolve() {
  const auto isMove = [](const Command_Blueprint *const command) { return command->Get_Name() == "Move"; };
  const auto move = std::find_if(offeredCommands.begin(), offeredCommands.end(), isMove);
  if (move == offeredCommands.end()) {
    return;
  }
  // Move, Stop, Attack becomes Stop, Attack, Move: the other commands keep their relative order.
  // When Move is already last, the rotation changes nothing.
  std::rotate(move, move + 1, offeredCommands.end());
}
