#pragma once

#include <cstdint>
#include <memory>

class Blueprint;
class Schedule_Entry;
class Server_Settlement;

// One loss an equilibrium schedule means to make good: the settlement that
// lost the object, the lost object's blueprint and the schedule entry that
// spawns or rebuilds it. The request owns its entry; deleting the entry
// cancels its orders and lets go of what it holds.
class Replace_Request {
 public:
  Replace_Request(Server_Settlement *settlement, const Blueprint *lostBlueprint, std::unique_ptr<Schedule_Entry> entry);
  ~Replace_Request();
  Replace_Request(const Replace_Request &) = delete;
  Replace_Request &operator=(const Replace_Request &) = delete;

  // Borrowed: the AI controller drops a settlement's requests before the
  // settlement goes.
  Server_Settlement *Get_Settlement() const { return settlement; }
  const Blueprint *Get_Lost_Blueprint() const { return lostBlueprint; }
  Schedule_Entry *Get_Entry() const { return entry.get(); }
  // Whether a character (rather than a building) was lost.
  bool Is_Character_Lost() const;

 private:
  Server_Settlement *settlement;
  const Blueprint *lostBlueprint;
  std::unique_ptr<Schedule_Entry> entry;
};
