#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Action_Blueprint;
class Server_Side_Object;
class Text_File_Parser;

// Told of every action just before it runs, with the nesting of the run
// (0 for the actions of the outermost sequence): what diagnostic tools show
// of a script as it runs.
class Action_Execution_Listener {
 public:
  virtual void Before_Action(const Action_Blueprint &action, const Server_Side_Object *context, int32_t depth) = 0;
  // Before the actions of a reaction that a package set off on its receiver.
  virtual void Before_Reaction(const std::string &, const Server_Side_Object *, int32_t) {}

 protected:
  ~Action_Execution_Listener() = default;
};

// A script: the actions of one block in the order their lines were read. It
// owns them; an action line that did not read is simply not in it.
class Action_Sequence {
 public:
  Action_Sequence();
  ~Action_Sequence();
  Action_Sequence(const Action_Sequence &) = delete;
  Action_Sequence &operator=(const Action_Sequence &) = delete;

  // The factory: reads the action word after ACTION (consuming it) and the
  // arguments of its kind. Null for a word no built kind answers (the rest
  // of the line is left for the caller's next Next_Keyword) and for a kind
  // whose arguments do not read.
  static std::unique_ptr<Action_Blueprint> Create_Action(Text_File_Parser &parser);
  // The current ACTION line's action, appended when it reads.
  void Read_One(Text_File_Parser &parser);
  // Reads ACTION lines up to the closing keyword, ignoring other lines. True
  // when the closing keyword was reached; false when the file ended first,
  // keeping what was read.
  bool Read(Text_File_Parser &parser, int32_t closingKeyword);

  // Runs every action, first to last, on the same context. A nested run
  // finishes before the next action starts.
  void Execute(Server_Side_Object *context);
  // Runs one action of a sequence on the context, telling the listener.
  // Past the tick's budget of actions it runs nothing.
  static void Run_Action(Action_Blueprint &action, Server_Side_Object *context);

  // The most actions that all sequences together run in one server tick:
  // scripts that loop without end would otherwise hold the tick for ever.
  // Past it every running sequence stops, with one warning, and the tick
  // goes on; the next tick runs scripts again.
  static constexpr uint64_t MAX_ACTIONS_PER_TICK = 1000000;
  // A fresh budget. The server's ticks start one of their own; a tool
  // that runs scripts without ticks calls this for each of its steps.
  static void Begin_Tick();
  // True once this tick's budget is spent.
  static bool Tick_Budget_Spent();
  // Counts one step of work that is no action (a pass of a repeated
  // sequence, an object made) against the tick's budget; false, and the
  // running sequences stopped, once the budget is spent.
  static bool Spend_Budget();
  // Tells the listener that the named reaction's actions run next.
  static void Announce_Reaction(const std::string &name, const Server_Side_Object *receiver);

  void Append(std::unique_ptr<Action_Blueprint> action);
  size_t Size() const { return actions.size(); }
  bool Empty() const { return actions.empty(); }
  Action_Blueprint &Get(const size_t index) const { return *actions[index]; }

  // Installs a listener (null for none) and returns the previous one.
  static Action_Execution_Listener *Set_Listener(Action_Execution_Listener *listener);

 private:
  std::vector<std::unique_ptr<Action_Blueprint>> actions;
};
