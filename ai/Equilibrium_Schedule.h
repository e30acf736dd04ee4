#pragma once

#include "ai/Schedule.h"

#include <cstdint>
#include <list>
#include <memory>

class AI_Controller;
class Blueprint;
class Equilibrium_Profile_Blueprint;
class Replace_Request;
class Schedule_Entry;
class Schematic_Registry;
class Server_Settlement;
class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;

// A computer player's one standing order to make good its losses: each lost
// character or building becomes a replace request (spawn one of the same
// kind, or rebuild on a building marker put where the building stood),
// ranked by the registered equilibrium profile. The requests are worked off
// through ordinary schedule entries once two minutes of game time have
// passed since the last loss or retry, so that a fight is over before the
// computer player spends on replacements. The schedule is never completed.
class Equilibrium_Schedule : public Schedule {
 public:
  // Game seconds without a loss or retry before requests are worked on.
  static constexpr float QUIET_SECONDS = 120.0f;

  Equilibrium_Schedule();
  // Deletes every request with its entry.
  ~Equilibrium_Schedule() override;

  // The controller is borrowed; it owns the schedule. Takes the first slot.
  void Init(AI_Controller *controller);

  // A character or building of the settlement was lost. Each call re-arms
  // the quiet period, also when the profile forbids a replacement or a
  // building names no replacement marker.
  void Character_Lost(Server_Side_Object &character, Server_Settlement &settlement);
  void Building_Lost(Server_Side_Object &building, Server_Settlement &settlement);
  // The profile (the game set's; null: none) ranks every request anew;
  // pending requests it forbids are dropped, engaged ones are kept.
  void Set_Profile(const Equilibrium_Profile_Blueprint *profile);
  // Drops every request of a settlement the player lost.
  void Remove_Settlement(const Server_Settlement *settlement);

  // TICK_CHANGED when a request moved or was dropped; TICK_COMPLETED when
  // nothing is queued; otherwise TICK_IDLE.
  int32_t Tick() override;
  // From the entry of an engaged request: finished or impossible drops the
  // request; retry puts it back among the pending ones at its rank and
  // re-arms the quiet period. Any other entry is ignored.
  void Report_Entry(Schedule_Entry *entry, int32_t outcome) override;
  // The engaged requests' entries, in purple.
  void Show_Schematics(Schematic_Registry &registry) override;
  // Requests keep their saved order and lists; the quiet period starts over.
  bool Load_Body(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;

  // For tests and listings.
  AI_Controller *Get_Controller() const { return controller; }
  const Equilibrium_Profile_Blueprint *Get_Profile() const { return profile; }
  float Get_Wait_Until() const { return waitUntil; }
  // Every request in rank order; pending and engaged are subsets.
  const std::list<std::unique_ptr<Replace_Request>> &Get_Requests() const { return requests; }
  const std::list<Replace_Request *> &Get_Pending() const { return pending; }
  const std::list<Replace_Request *> &Get_Engaged() const { return engaged; }

 private:
  int32_t Priority_Of(const Blueprint *blueprint) const;
  bool May_Replace(const Blueprint *blueprint) const;
  void Rearm_Wait();
  void Add_Request(std::unique_ptr<Replace_Request> request);
  // Puts the request among the pending ones before the first that comes
  // after it in requests.
  void Insert_Pending(Replace_Request *request);
  void Drop_Request(Replace_Request *request);
  enum class Read_Result { READ, BLOCK_ENDED, END_OF_FILE };
  Read_Result Read_Request(Text_File_Parser &parser);

  AI_Controller *controller = nullptr;
  const Equilibrium_Profile_Blueprint *profile = nullptr;
  float waitUntil = 0.0f;
  std::list<std::unique_ptr<Replace_Request>> requests;
  std::list<Replace_Request *> pending;
  std::list<Replace_Request *> engaged;
};
