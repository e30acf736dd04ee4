#pragma once

class Package;
class Package_Receipt;
class Package_Receipt_Trigger_Blueprint;
class Reaction_Blueprint;
class Server_Side_Object;

// The receipt record of one package for one receiving object, seen from the
// reactions: every profile of the receiver dispatches with the same record,
// so a trigger is tested and a reaction runs at most once per delivery.
class Package_Receipt_Match_Cache {
 public:
  explicit Package_Receipt_Match_Cache(Package_Receipt &receipt) : receipt(receipt) {}

  Package &Get_Package() const;
  Server_Side_Object &Receiver() const;
  // The trigger's answer for this package and receiver, asked once.
  bool Matches(const Package_Receipt_Trigger_Blueprint &trigger);
  // Runs the reaction on the receiver unless it ran already for this
  // delivery.
  void Run_Reaction_Once(Reaction_Blueprint &reaction);

 private:
  Package_Receipt &receipt;
};
