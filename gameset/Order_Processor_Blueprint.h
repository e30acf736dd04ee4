#pragma once

#include "gameset/Item_Bearer_Blueprint.h"

#include <cstdint>
#include <vector>

class Command_Blueprint;
class Order_Blueprint;

// The layer of the kinds whose objects take orders from their player: the
// commands the interface offers for them, in button order, and the orders
// they accept.
class Order_Processor_Blueprint : public Item_Bearer_Blueprint {
 public:
  explicit Order_Processor_Blueprint(Text_File_Parser &parser) : Item_Bearer_Blueprint(parser) {}

  // The game set's follow command always counts as offered; while the game
  // set is still loading only the list is consulted.
  virtual bool Offers_Command(const Command_Blueprint *command) const;
  // The follow order, an order that an offered command issues, or the name
  // of an offered command that issues no order.
  virtual bool Accepts_Order(const Order_Blueprint *order) const;

  // Null outside 0 .. count - 1.
  Command_Blueprint *Get_Offered_Command(int32_t index) const;
  int32_t Get_Offered_Command_Count() const { return static_cast<int32_t>(offeredCommands.size()); }

  // OFFERS_COMMAND and CAN_SPAWN, then the item bearer's keywords.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  bool Needs_Late_Resolve() const override { return true; }
  // Moves the command named exactly "Move" to the end of the list, so that
  // its button comes last.
  void Late_Resolve() override;

 protected:
  // Kinds built only from a base part made elsewhere.
  Order_Processor_Blueprint() = default;
  // Appends the command unless it is null or offered already.
  void Offer(Command_Blueprint *command);

 private:
  void Parse_Can_Spawn(Text_File_Parser &parser);

  std::vector<Command_Blueprint *> offeredCommands;
};
