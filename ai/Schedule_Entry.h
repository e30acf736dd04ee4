#pragma once

#include "core/Safe_Reference_Target.h"
#include "core/Safe_Referencer.h"
#include "orders/Order_Observer.h"

#include <cstdint>
#include <memory>

class Order;
class Schedule;
class Schematic_Registry;
class Server_Order;
class Server_Settlement;
class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;

// One item of a computer player's schedule: get one building built or
// granted, one character granted or spawned, or one upgrade performed, for
// one settlement. The schedule ticks it while it is pending; an entry that
// gave orders watches them and tells its schedule how they ended. Objects it
// works with are held by safe reference; orders by observing them.
class Schedule_Entry : public Order_Observer, public Safe_Reference_Target, public Safe_Referencer {
 public:
  // What Tick answers.
  enum Tick_Outcome : int32_t {
    TICK_ENGAGED = 0,
    TICK_FINISHED = 1,
    TICK_WAITING = 2,
    // Still pending, but the schedule counts it as progress.
    TICK_WAITING_WITH_NEWS = 3,
    TICK_IMPOSSIBLE = 4,
  };
  // What an entry tells its schedule through Report_Entry.
  enum Report_Outcome : int32_t {
    REPORT_FINISHED = 0,
    REPORT_RETRY = 1,
    REPORT_IMPOSSIBLE = 2,
  };

  Schedule_Entry() = default;
  // Each kind cancels its orders and lets go of what it holds in its own
  // destructor.
  ~Schedule_Entry() override = default;

  // The schedule told of the entry's orders; borrowed, it outlives the entry.
  void Set_Schedule(Schedule *value) { schedule = value; }
  Schedule *Get_Schedule() const { return schedule; }

  // The grant entries give no orders and so hear of none.
  void Order_State_Changed(const int32_t *, Order &) override {}
  // One try at the entry's work for the settlement: a Tick_Outcome.
  virtual int32_t Tick(Server_Settlement &settlement) = 0;
  // Stops watching and cancels every order of the entry and lets go of
  // every object it holds.
  virtual void Cancel() = 0;
  // Colours the schematics of what the entry works with.
  virtual void Show_Schematics(Schematic_Registry &, int32_t) {}
  // A saved block, from the values of its first line on, up to the
  // block's end (true) or the end of the file (false).
  virtual bool Load(Text_File_Parser &parser) = 0;
  virtual bool Save(Text_File_Writer &writer) = 0;
  // Whether the other entry does the same work, so that a schedule tries
  // only one of them while the first waits.
  virtual bool Is_Like(const Schedule_Entry &other) const = 0;

  // The entry whose saved block begins on the parser's current line, with
  // the schedule set; null for a first word that names no kind of entry or
  // a block the file ends inside.
  static std::unique_ptr<Schedule_Entry> Read_Saved_Entry(Text_File_Parser &parser, Schedule *schedule);

 protected:
  // Tells the schedule a Report_Outcome; nothing without a schedule.
  void Report(int32_t outcome);

  // Objects are held in a slot of the entry under one reason: Hold lets
  // go of what the slot held first; Let_Go empties it.
  void Hold(Server_Side_Object *&slot, Server_Side_Object *object);
  void Let_Go(Server_Side_Object *&slot);
  // Whether a dying target is the slot's object; when it is, the slot lets
  // go of it.
  bool Let_Go_If_Held(Server_Side_Object *&slot, const Safe_Reference_Target *target, int32_t reason);
  static int32_t Held_Reason();

  // Whether the order ended with its work done. An order also ends as
  // terminated when its performer goes, which finishes nothing.
  static bool Done(int32_t state, const Server_Order &order);
  void Observe(Server_Order &order);
  void Stop_Observing(Server_Order &order);
  // Cancels the order the slot holds, unwatched first so that its end
  // reports nothing, and empties the slot.
  void Call_Off(Server_Order *&order);
  // ORDER_ASSIGNED, the performer's network id and the order's place in its
  // queue.
  static void Write_Order_Reference(Text_File_Writer &writer, const Server_Order &order);
  // The order an ORDER_ASSIGNED line names, observed again; null, with
  // nothing observed, when the performer or place does not resolve.
  Server_Order *Read_Order_Reference(Text_File_Parser &parser);
  // A saved object id, as the object; null for one that names none.
  static Server_Side_Object *Read_Object(Text_File_Parser &parser);

 private:
  Schedule *schedule = nullptr;
};
