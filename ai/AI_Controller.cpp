/*
 * Runs a computer player from one Tick: the equilibrium schedule first, then the master plan when
 * its slot has come, the active schedule, and last the settlement controllers. It owns all of
 * these, while settlements hold plain pointers to their controllers, which must be cleared before
 * a controller is freed. Plans and schedules can be given up by their own actions, so busy flags
 * and a retired holder keep a running one alive until its call returns. Save and Load carry the
 * same parts as keyword blocks, and settlements must be registered before Load.
 */
#include "ai/AI_Controller.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/AI_Slots.h"
#include "ai/Equilibrium_Schedule.h"
#include "ai/Plan.h"
#include "ai/Schedule.h"
#include "ai/Schedule_Blueprint.h"
#include "ai/Settlement_Controller.h"
#include "ai/Settlement_Schedule.h"
#include "clientserver/Server.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "ai/Plan_Blueprint.h"
#include "players/Server_City.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"
#include "players/Server_Town.h"

#include <algorithm>

namespace {

// Null for a null object and for one without a settlement part. The cast relies on Query_Interface
// having filled part with a Server_Settlement for that id.
Server_Settlement *Settlement_Part(Server_Side_Object *object) {
  void *part = nullptr;
  if (object == nullptr || !object->Query_Interface(Server_Settlement::SERVER_SETTLEMENT_ID, &part)) {
    return nullptr;
  }
  return static_cast<Server_Settlement *>(part);
}

// The saved id of a settlement: the save reader knows the objects read so
// far, and a plain parser asks the running server.
Server_Settlement *Read_Settlement(Text_File_Parser &parser) {
  if (auto *const saved = dynamic_cast<Save_Game_Parser *>(&parser)) {
    return Settlement_Part(saved->Read_Object_Reference());
  }
  int32_t networkId = 0;
  // Read before the server is looked up, so the parser gets past the number even when no server
  // runs.
  parser.Read_Int(networkId, CONSUME);
  const Server *const server = Server::Instance();
  return server != nullptr ? Settlement_Part(server->Find_Object(networkId)) : nullptr;
}

const Server_Settlement *Schedule_Settlement(const Schedule *schedule) {
  const auto *const settlementSchedule = dynamic_cast<const Settlement_Schedule *>(schedule);
  return settlementSchedule != nullptr ? settlementSchedule->Get_Settlement() : nullptr;
}

int32_t Tick_Count() {
  const Server *const server = Server::Instance();
  return server != nullptr ? server->Update_Id() : 0;
}

}  // namespace

AI_Controller::AI_Controller() = default;

void AI_Controller::Install() {
  Computer_Player::Install_Maker(
      []() -> std::unique_ptr<Computer_Player> { return std::make_unique<AI_Controller>(); });
}

// Plan and schedules go first, while the settlement controllers still exist. Each settlement then
// forgets its controller, since the controllers are freed with the vector once this body ends.
AI_Controller::~AI_Controller() {
  masterPlan.reset();
  activeSchedule.reset();
  equilibriumSchedule.reset();
  for (const std::unique_ptr<Settlement_Controller> &agent : settlementControllers) {
    if (Server_Settlement *const settlement = agent->Get_Settlement()) {
      settlement->Clear_Settlement_Controller();
    }
  }
}

bool AI_Controller::Init_From_Player(Server_Player *const owner, Text_File_Parser &parser) {
  player = owner;
  for (Server_Side_Object *const city : player->Cities()) {
    if (Server_Settlement *const settlement = Settlement_Part(city)) {
      Add_Settlement(*settlement);
    }
  }
  for (Server_Side_Object *const town : player->Objects(Server_Player::TOWNS)) {
    if (Server_Settlement *const settlement = Settlement_Part(town)) {
      Add_Settlement(*settlement);
    }
  }
  // The settlements are registered by now, as Load matches each saved block to an existing
  // controller.
  return Load(parser);
}

void AI_Controller::Tick() {
  if (equilibriumSchedule != nullptr) {
    equilibriumSchedule->Tick();
  }
  Step_Master_Plan();
  Tick_Active_Schedule();
  // By index: a work order's actions may cost the player a settlement.
  for (size_t i = 0; i < settlementControllers.size(); ++i) {
    settlementControllers[i]->settlement_controller_tick();
  }
}

// Waits for the slot: with nextMasterSlot at 120, tick 119 returns, and tick 120 steps the plan
// and takes a new slot.
void AI_Controller::Step_Master_Plan() {
  if (masterPlan == nullptr || masterPlan->Is_Finished() || Tick_Count() < nextMasterSlot) {
    return;
  }
  // While set, Drop_Master_Plan parks the plan in retired instead of deleting it under its own
  // Step.
  busy.plan = true;
  masterPlan->Step(*player);
  busy.plan = false;
  retired.plan.reset();
  nextMasterSlot = next_ai_slot();
}

void AI_Controller::Tick_Active_Schedule() {
  if (activeSchedule == nullptr) {
    return;
  }
  busy.schedule = true;
  const int32_t result = activeSchedule->Tick();
  busy.schedule = false;
  if (retired.schedule != nullptr) {
    // The schedule's own actions gave it up while it ran.
    retired.schedule.reset();
    // Leaves before the result is read: it belongs to the retired schedule, and acting on it could
    // end one started in its place during the tick.
    return;
  }
  if (result == Schedule::TICK_COMPLETED || result == Schedule::TICK_TIMED_OUT) {
    activeSchedule.reset();
  }
}

void AI_Controller::Drop_Master_Plan() {
  if (busy.plan) {
    // The move leaves masterPlan null, so the reset below does nothing in this case; when the plan
    // is not running, that reset deletes it at once.
    retired.plan = std::move(masterPlan);
  }
  masterPlan.reset();
}

void AI_Controller::Drop_Active_Schedule() {
  if (busy.schedule) {
    retired.schedule = std::move(activeSchedule);
  }
  activeSchedule.reset();
}

// The vector owns the controller; the settlement gets a plain pointer, which stays valid as the
// vector grows because the controller itself does not move.
void AI_Controller::Add_Settlement(Server_Settlement &settlement) {
  auto agent = std::make_unique<Settlement_Controller>();
  agent->Init(this, &settlement);
  settlement.Set_Settlement_Controller(agent.get());
  settlementControllers.push_back(std::move(agent));
}

void AI_Controller::Remove_Settlement(Server_Settlement &settlement) {
  const auto found = std::find_if(
      settlementControllers.begin(), settlementControllers.end(),
      [&settlement](const std::unique_ptr<Settlement_Controller> &agent) { return agent->Get_Settlement() == &settlement; });
  if (found == settlementControllers.end()) {
    return;
  }
  // Cleared before the erase frees the controller, or the settlement would point at freed memory.
  settlement.Clear_Settlement_Controller();
  settlementControllers.erase(found);
  if (activeSchedule != nullptr && Schedule_Settlement(activeSchedule.get()) == &settlement) {
    // Goes through Drop_Active_Schedule because the settlement may be lost in the middle of that
    // schedule's Tick.
    Drop_Active_Schedule();
  }
  if (equilibriumSchedule != nullptr) {
    equilibriumSchedule->Remove_Settlement(&settlement);
  }
}

Settlement_Controller *AI_Controller::Find_Settlement_Controller(const Server_Settlement *settlement) const {
  for (const std::unique_ptr<Settlement_Controller> &agent : settlementControllers) {
    if (agent->Get_Settlement() == settlement) {
      return agent.get();
    }
  }
  return nullptr;
}

// One active schedule at a time: false while one runs, and false when the blueprint creates none.
bool AI_Controller::Start_Active_Schedule(Schedule_Blueprint &blueprint, Server_Settlement &settlement) {
  if (activeSchedule != nullptr) {
    return false;
  }
  activeSchedule = blueprint.Create_Schedule(settlement);
  return activeSchedule != nullptr;
}

// The first profile creates the schedule; later ones are set on the same schedule.
void AI_Controller::Register_Equilibrium_Profile(const Equilibrium_Profile_Blueprint &profile) {
  if (equilibriumSchedule == nullptr) {
    equilibriumSchedule = std::make_unique<Equilibrium_Schedule>();
    equilibriumSchedule->Init(this);
  }
  equilibriumSchedule->Set_Profile(&profile);
}

// The equilibrium schedule and the settlement controllers carry on.
void AI_Controller::Abandon_Plan() {
  Drop_Master_Plan();
  Drop_Active_Schedule();
}

// Asked by the client player of the same network id while it builds its
// schematic overlay, when the server runs in the same process. The overlay
// is not built yet, so nothing asks today.
void AI_Controller::Show_Schematics(Schematic_Registry &registry) {
  if (equilibriumSchedule != nullptr) {
    equilibriumSchedule->Show_Schematics(registry);
  }
  if (activeSchedule != nullptr) {
    activeSchedule->Show_Schematics(registry);
  }
}

bool AI_Controller::Save(Text_File_Writer &writer) {
  writer.Add_Keyword_Table(&AI_Save_Keywords());
  // A finished plan is not written, so a load brings none back. The next slot is not saved either;
  // Load_Master_Plan takes a new one.
  if (masterPlan != nullptr && !masterPlan->Is_Finished()) {
    writer.Write_Keyword_Quoted(AI_Save_Keyword::MASTER_PLAN, masterPlan->Get_Blueprint()->Get_Name(), LINE_END);
    writer.Indent();
    masterPlan->Save(writer);
    writer.Unindent();
    writer.Write_Indented_Keyword(AI_Save_Keyword::END_MASTER_PLAN, BLANK_LINE_END);
  }
  for (const std::unique_ptr<Settlement_Controller> &agent : settlementControllers) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::SETTLEMENT_CONTROLLER, NO_LINE_END);
    writer.Write_Int(agent->Get_Settlement()->Network_Id(), LINE_END);
    writer.Indent();
    agent->Save(writer);
    writer.Unindent();
    writer.Write_Indented_Keyword(AI_Save_Keyword::END_SETTLEMENT_CONTROLLER, BLANK_LINE_END);
  }
  if (activeSchedule != nullptr) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::ACTIVE_SCHEDULE, LINE_END);
    writer.Indent();
    activeSchedule->Save(writer);
    writer.Unindent();
  }
  if (equilibriumSchedule != nullptr) {
    equilibriumSchedule->Save(writer);
  }
  return true;
}

// True once the controller's own block ends, false when the input runs out first. Keywords without
// a case are passed over.
bool AI_Controller::Load(Text_File_Parser &parser) {
  parser.Add_Keyword_Table(&AI_Save_Keywords());
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case AI_Save_Keyword::MASTER_PLAN:
        Load_Master_Plan(parser);
        break;
      case AI_Save_Keyword::SETTLEMENT_CONTROLLER:
        Load_Settlement_Controller(parser);
        break;
      case AI_Save_Keyword::ACTIVE_SCHEDULE:
        // The schedule's own keyword comes next, and Read_Saved_Schedule goes on from the keyword
        // already read here.
        if (!parser.Next_Keyword()) {
          return false;
        }
        if (parser.Get_Keyword() == END_OF_BLOCK) {
          // An ACTIVE_SCHEDULE line with no schedule after it.
          parser.End_Block();
          return true;
        }
        Drop_Active_Schedule();
        activeSchedule = Read_Saved_Schedule(parser);
        break;
      case AI_Save_Keyword::EQUILIBRIUM_SCHEDULE:
        Load_Equilibrium_Schedule(parser);
        break;
      default:
        break;
    }
  }
  return false;
}

// An unknown plan leaves the controller without one; its saved lines are
// passed over as lines of no meaning here. States that do not read start
// the plan over.
void AI_Controller::Load_Master_Plan(Text_File_Parser &parser) {
  const Plan_Blueprint *const blueprint = Plan_Blueprint::Registry.Find_From_Parser(parser);
  if (blueprint == nullptr) {
    return;
  }
  Drop_Master_Plan();
  masterPlan = std::make_unique<Plan>();
  masterPlan->Init(*blueprint);
  if (!parser.Begin_Block(AI_Save_Keyword::END_MASTER_PLAN) || !masterPlan->Load(parser)) {
    // A failed Load may leave the plan half read, so a fresh one from the same blueprint replaces
    // it.
    masterPlan = std::make_unique<Plan>();
    masterPlan->Init(*blueprint);
  }
  nextMasterSlot = next_ai_slot();
}

// A block naming no settlement of this player is passed over whole.
void AI_Controller::Load_Settlement_Controller(Text_File_Parser &parser) {
  // The id stands on the keyword's line, as Save writes it, so it is read before the block begins,
  // whether or not it names a known settlement.
  Settlement_Controller *const agent = Find_Settlement_Controller(Read_Settlement(parser));
  if (!parser.Begin_Block(AI_Save_Keyword::END_SETTLEMENT_CONTROLLER)) {
    return;
  }
  if (agent != nullptr) {
    agent->Load(parser);
    return;
  }
  if (parser.Skip_To_Block_End()) {
    parser.End_Block();
  }
}

void AI_Controller::Load_Equilibrium_Schedule(Text_File_Parser &parser) {
  equilibriumSchedule = std::make_unique<Equilibrium_Schedule>();
  equilibriumSchedule->Init(this);
  // On failure the schedule is removed rather than kept half read; Tick then skips it until a
  // profile is registered or another schedule is loaded.
  if (!parser.Begin_Block(AI_Save_Keyword::END_EQUILIBRIUM_SCHEDULE) || !equilibriumSchedule->Load_Body(parser)) {
    equilibriumSchedule.reset();
  }
}
