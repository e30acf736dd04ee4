/*
 * Reads scripts from ACTION lines and runs them under one budget of actions per server tick.
 * Reading goes from Read through Read_One and Create_Action to the factory's row for the word, and
 * what reads is appended. Execute passes each action to Run_Action, which charges the budget,
 * tells the listener and then runs it. The listener, the nesting depth and the budget are shared
 * by all sequences, so nested and separate scripts count together.
 */
#include "gameset/Action_Sequence.h"

#include "clientserver/Server.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Action_Factory.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <string>

namespace {

// Not owned; whoever installs a listener must take it out before it dies.
Action_Execution_Listener *listener = nullptr;
// How many actions are running around the one about to start.
int32_t runDepth = 0;

// The actions run since the budget started, and the server tick it
// belongs to.
uint64_t actionsThisTick = 0;
int32_t budgetTick = 0;
bool budgetSpent = false;

// Keeps the budget to the server's current tick.
void Follow_Server_Tick() {
  // Without a server nothing renews the budget here, and only an outside call of Begin_Tick does.
  // The test is for a different tick rather than a later one, so a server whose count starts anew
  // also gets a fresh budget.
  const Server *const server = Server::Instance();
  if (server != nullptr && server->Update_Id() != budgetTick) {
    Action_Sequence::Begin_Tick();
    budgetTick = server->Update_Id();
  }
}

}  // namespace

Action_Sequence::Action_Sequence() = default;

Action_Sequence::~Action_Sequence() {
  // Destroys the actions first to last, an order the vector's own destructor does not promise.
  for (std::unique_ptr<Action_Blueprint> &action : actions) {
    action.reset();
  }
}

std::unique_ptr<Action_Blueprint> Action_Sequence::Create_Action(Text_File_Parser &parser) {
  const Action_Factory_Row *const row = Find_Action_Row(parser.Read_Keyword(CONSUME));
  if (row == nullptr) {
    return nullptr;
  }
  std::unique_ptr<Action_Blueprint> action = row->create(parser);
  // The constructor reads the arguments and reports failure through OK, so a half-read action is
  // destroyed here and never joins a sequence.
  if (!action->OK) {
    return nullptr;
  }
  return action;
}

void Action_Sequence::Read_One(Text_File_Parser &parser) {
  // Taken before reading, because the arguments may run over several lines and the warning has to
  // name the one where the action began.
  const int32_t line = parser.Get_Line_Number();
  if (std::unique_ptr<Action_Blueprint> action = Create_Action(parser)) {
    Append(std::move(action));
    return;
  }
  // The game goes on without the line, but a script that silently lost an
  // action is hard to find: a finder role word the game set defines no
  // finder for reads as no finder, for one.
  std::string located = parser.Get_Located_Line();
  // The trace adds its own line end, so those of the script line, CR LF included, come off first.
  while (!located.empty() && (located.back() == '\n' || located.back() == '\r')) {
    located.pop_back();
  }
  if (parser.Get_Line_Number() == line) {
    Diagnostic_Trace("Warning: %s: the action does not read and is left out\n", located.c_str());
  } else {
    Diagnostic_Trace("Warning: the action begun on line %d does not read and is left out (reading stopped at %s)\n",
                     static_cast<int>(line), located.c_str());
  }
}

bool Action_Sequence::Read(Text_File_Parser &parser, const int32_t closingKeyword) {
  if (!parser.Begin_Block(closingKeyword)) {
    return false;
  }
  // An action that fails to read does not end the loop; the next keyword is simply looked for from
  // where its reading stopped.
  while (parser.Next_Keyword()) {
    const int32_t keyword = parser.Get_Keyword();
    if (keyword == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    if (keyword == GSK_ACTION) {
      Read_One(parser);
    }
  }
  parser.End_Block();
  return false;
}

void Action_Sequence::Execute(Server_Side_Object *const context) {
  for (const std::unique_ptr<Action_Blueprint> &action : actions) {
    // Run_Action would refuse the action anyway, but returning here spares walking the rest of a
    // long sequence. The test is repeated for each action because a nested run may have spent the
    // budget.
    if (Tick_Budget_Spent()) {
      return;
    }
    Run_Action(*action, context);
  }
}

void Action_Sequence::Begin_Tick() {
  actionsThisTick = 0;
  budgetSpent = false;
}

bool Action_Sequence::Tick_Budget_Spent() {
  // The tick is followed first, so a budget spent in an earlier tick does not block this one.
  Follow_Server_Tick();
  return budgetSpent;
}

bool Action_Sequence::Spend_Budget() {
  if (Tick_Budget_Spent()) {
    return false;
  }
  // Action 1000000 still runs; number 1000001 marks the budget spent and warns. Later calls leave
  // at the test above, which keeps it to one warning per budget.
  if (++actionsThisTick > MAX_ACTIONS_PER_TICK) {
    budgetSpent = true;
    Diagnostic_Trace("Warning: more than %llu actions in one tick; the running sequences are stopped\n",
                     static_cast<unsigned long long>(MAX_ACTIONS_PER_TICK));
    return false;
  }
  return true;
}

void Action_Sequence::Run_Action(Action_Blueprint &action, Server_Side_Object *const context) {
  if (!Spend_Budget()) {
    return;
  }
  if (listener != nullptr) {
    listener->Before_Action(action, context, runDepth);
  }
  // Raised only after the listener was told, so an outermost action is reported at 0 and those it
  // runs in turn at 1.
  ++runDepth;
  action.Execute(context);
  --runDepth;
}

void Action_Sequence::Announce_Reaction(const std::string &name, const Server_Side_Object *const receiver) {
  if (listener != nullptr) {
    listener->Before_Reaction(name, receiver, runDepth);
  }
}

void Action_Sequence::Append(std::unique_ptr<Action_Blueprint> action) { actions.push_back(std::move(action)); }

Action_Execution_Listener *Action_Sequence::Set_Listener(Action_Execution_Listener *const newListener) {
  Action_Execution_Listener *const previous = listener;
  listener = newListener;
  return previous;
}
