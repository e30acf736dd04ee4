#pragma once

#include "clientserver/Item_Change.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Safe_Referencer.h"

#include <cstdint>
#include <vector>

class Reaction_Blueprint;

// A change to the receiver's individual reactions that a package carries.
struct Reaction_Modification {
  enum Kind : int32_t {
    ADD = 1,
    REMOVE = 2,
  };

  int32_t kind = ADD;
  // The game set's; not owned.
  Reaction_Blueprint *reaction = nullptr;
};

// What reaches an object when an event is raised on it or another object
// sends it something: the sender, a related party, the events it stands
// for, and the item changes and reaction changes it brings. The sender and
// the related party are held safely: one destroyed during the delivery
// reads as none.
class Package : public Safe_Referencer {
 public:
  explicit Package(Server_Side_Object *sender) : sender(sender) {
    if (sender != nullptr) {
      sender->Add_Back_Reference(this, Sender_Reason(), __LINE__, __FILE__);
    }
  }
  Package(const Package &) = delete;
  Package &operator=(const Package &) = delete;
  ~Package() {
    if (sender != nullptr) {
      sender->Release_Back_Reference(this, Sender_Reason(), __LINE__, __FILE__);
    }
    Set_Related_Party(nullptr);
  }

  bool Release_Safe_Reference(Safe_Reference_Target *target, const int32_t reason) override {
    Server_Side_Object **const held = reason == Sender_Reason()          ? &sender
                                      : reason == Related_Party_Reason() ? &relatedParty
                                                                         : nullptr;
    if (held == nullptr || *held == nullptr || target != static_cast<Safe_Reference_Target *>(*held)) {
      return Report_Unknown_Safe_Reference(reason);
    }
    *held = nullptr;
    target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
    return true;
  }

  Server_Side_Object *Sender() const { return sender; }
  Server_Side_Object *Related_Party() const { return relatedParty; }
  // Lets go of the related party held before; null for none.
  void Set_Related_Party(Server_Side_Object *party) {
    if (relatedParty != nullptr) {
      relatedParty->Release_Back_Reference(this, Related_Party_Reason(), __LINE__, __FILE__);
    }
    relatedParty = party;
    if (relatedParty != nullptr) {
      relatedParty->Add_Back_Reference(this, Related_Party_Reason(), __LINE__, __FILE__);
    }
  }

  void Add_Event(const int32_t gameEvent) { events.push_back(gameEvent); }
  void Add_Item_Change(const Item_Change &change) { itemChanges.push_back(change); }
  void Add_Reaction_Modification(const Reaction_Modification &modification) {
    reactionModifications.push_back(modification);
  }
  const std::vector<int32_t> &Events() const { return events; }
  const std::vector<Item_Change> &Item_Changes() const { return itemChanges; }
  const std::vector<Reaction_Modification> &Reaction_Modifications() const { return reactionModifications; }

 private:
  static int32_t Sender_Reason() {
    static const int32_t reason = Safe_Reference_Reason_Table::Register("Package Sender");
    return reason;
  }
  static int32_t Related_Party_Reason() {
    static const int32_t reason = Safe_Reference_Reason_Table::Register("Package Related Party");
    return reason;
  }

  Server_Side_Object *sender;
  Server_Side_Object *relatedParty = nullptr;
  std::vector<int32_t> events;
  std::vector<Item_Change> itemChanges;
  std::vector<Reaction_Modification> reactionModifications;
};
