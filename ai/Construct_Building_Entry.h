#pragma once

#include "ai/Schedule_Entry.h"

#include <cstdint>
#include <vector>

class Object_Finder_Blueprint;
class Server_Player;

class Building_Marker_Blueprint;

// What the two construction entries share: the site, the foundation put
// down on it and the orders of the workers building it. The first worker to
// finish ends the entry and the others are called off.
class Site_Construction_Entry : public Schedule_Entry {
 public:
  ~Site_Construction_Entry() override;

  void Cancel() override;

  Server_Side_Object *Marker() const { return marker; }
  Server_Side_Object *Foundation() const { return foundation; }
  const std::vector<Server_Order *> &Orders() const { return orders; }

 protected:
  // Sends the site's construction party to its foundation, put down and
  // paid for first when there is none yet. With waitForWorkers no
  // foundation goes down before a worker is there to take the order.
  int32_t Engage(const Building_Marker_Blueprint &site, Server_Player &player, bool waitForWorkers);
  // One of the entry's orders ended: a built foundation finishes the entry
  // (with needFoundation, only when the entry put one down), and the last
  // order ending without that has it try again.
  void Order_Ended(const int32_t *state, Order &order, bool needFoundation);
  void Write_Orders(Text_File_Writer &writer) const;
  void Write_Foundation(Text_File_Writer &writer) const;
  // An ORDER_ASSIGNED or FOUNDATION line; false for any other.
  bool Read_Work_Line(Text_File_Parser &parser);

  Server_Side_Object *marker = nullptr;
  Server_Side_Object *foundation = nullptr;
  std::vector<Server_Order *> orders;
};

// Builds one building on a building marker that its finder offers: the
// marker's construction party is sent to a foundation placed on it, paid
// for in the tick that places it.
class Construct_Building_Entry : public Site_Construction_Entry {
 public:
  // The finder belongs to the game set. Always true.
  bool Init(const Object_Finder_Blueprint &finder, Schedule *schedule);

  void Order_State_Changed(const int32_t *state, Order &order) override;
  int32_t Tick(Server_Settlement &settlement) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) override;
  bool Is_Like(const Schedule_Entry &other) const override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  const Object_Finder_Blueprint *Finder() const { return finder; }

 private:
  // Holds the first site the finder offers that takes the foundation;
  // false when there is none.
  bool Choose_Marker(Server_Settlement &settlement, const Server_Player *player);

  const Object_Finder_Blueprint *finder = nullptr;
};

// Builds one building on a given building marker, which is never replaced:
// the marker going away makes the entry impossible.
class Construct_Specific_Building_Entry : public Site_Construction_Entry {
 public:
  // Holds the marker by safe reference. Always true.
  bool Init(Server_Side_Object &marker, Schedule *schedule);

  void Order_State_Changed(const int32_t *state, Order &order) override;
  int32_t Tick(Server_Settlement &settlement) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) override;
  bool Is_Like(const Schedule_Entry &other) const override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
};
