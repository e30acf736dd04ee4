/*
 * Fills the in-game command panel from the current selection: command buttons, spawn, building,
 * formation and statistics windows, minimap mode buttons and a turning model of the shown object.
 * Create must run first, since RebuildCommands returns at once until then. A rebuild tears down
 * the old buttons and windows, picks the shown object, then walks the selected members and passes
 * their offered commands through Offer_Command, which decides between a button, a window and the
 * cursor command list. The shown object and the one before it are held through back references
 * under separate reasons, and Release_Safe_Reference drops them on request. OnDestroy undoes all
 * this in an order that keeps pointers between the parts valid.
 */
#include "interface/GameInterface.h"

#include "clientserver/Client_Object_Parts.h"

#include "PelmWindows/CPwApplication.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Minimap.h"
#include "core/CStringTable.h"
#include "interface/CEconomicStatsWnd.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "interface/CBuildingSelectionWnd.h"
#include "interface/CCharacterSpawnWnd.h"
#include "interface/CFormationSelectionWnd.h"
#include "interface/CInGamePanelWnd.h"
#include "interface/Game.h"
#include "interface/Panel_Model_View.h"
#include "interface/Rotating_renderable.h"
#include "interface/cCommandButton.h"
#include "objects/Client_Building.h"
#include "objects/Client_Order_Processor.h"
#include "players/Client_Formation.h"
#include "sound/Sound_Manager.h"
#include "v/Structures/Scene_manager.h"

#include <cstdlib>

namespace {

// Fetched once as a handle in Create, kept in clickSound and given back in OnDestroy.
constexpr const char *CLICK_SOUND = "Quellvane Game Set\\Sounds\\Interface\\click_9.wav";
// Matched against the name of a player's blueprint in Is_Neutral, so renaming that blueprint in
// the game data would stop neutral objects from offering commands.
constexpr const char *NEUTRAL_PLAYER = "Neutral Player";
// The player's own acknowledgement among an object's sounds.
constexpr int32_t ACKNOWLEDGEMENT_SOUND_TAG = 1;
// Turns a second of the model in the panel's model view.
constexpr float MODEL_TURNS_PER_SECOND = 0.2f;
// Name of the type tag through which Finished_Look finds the blueprint of the completed building.
const char *const INTERFACE_FULLY_BUILT_VERSION = "Fully Built Version";
const Colour WHITE(0x00FFFFFFu);

// Screen fractions, in the order buttons are added.
constexpr CPwRect COMMAND_BUTTON_POSITIONS[CGameInterface::MAX_COMMAND_BUTTONS] = {
    {0.00625f, 0.755f, 0.051875f, 0.8158333f},      {0.055625f, 0.735f, 0.10125f, 0.7966667f},
    {0.106875f, 0.7491667f, 0.153125f, 0.8125f},    {0.14375f, 0.7983333f, 0.189375f, 0.86f},
    {0.155f, 0.8641667f, 0.20125f, 0.9258333f},     {0.14f, 0.9308333f, 0.185625f, 0.9925f},
};
// Takes the column of the first command button (0.00625 to 0.051875) and the row of the sixth
// (0.9308333 to 0.9925), so it overlaps none of the six.
constexpr CPwRect SPAWN_COMMAND_BUTTON_POSITION = {0.00625f, 0.9308333f, 0.051875f, 0.9925f};

// One row of the mode button table. The tag becomes the button's type code, which
// OnMinimapModeButton switches on, and the rectangle is in screen fractions like those above.
struct Mode_Button {
  const char *name;
  int32_t tag;
  CPwRect rect;
  const char *pressedImage;
  const wchar_t *tooltipKey;
  // State at creation only; afterwards the click handler sets it.
  bool pressed;
};

// The row order must match the slots array in Create_Mode_Buttons (resources, statistics,
// military, economic), because buttons are stored by index. Swapping two rows here alone would
// make the handler press the wrong button.
constexpr Mode_Button MODE_BUTTONS[] = {
    {"resources minimap mode button", CGameInterface::RESOURCES_MODE, {0.96875f, 0.7733333f, 0.995f, 0.9416667f},
     "Interface\\InGame\\Resource Mini Map Button Depressed.tga", L"RESOURCES_DISPLAY_TOGGLE", true},
    {"statistic minimap mode button", CGameInterface::STATISTICS_MODE, {0.829375f, 0.7208333f, 0.955625f, 0.7558333f},
     "Interface\\InGame\\Statistics Mini Map Button Depressed.tga", L"ECONOMIC_DISPLAY", false},
    {"military minimap mode button", CGameInterface::MILITARY_MODE, {0.79f, 0.7725f, 0.8175f, 0.9416667f},
     "Interface\\InGame\\Military Mini Map Button Depressed.tga", L"MILITARY_DISPLAY_TOGGLE", true},
    {"economic minimap mode button", CGameInterface::ECONOMIC_MODE, {0.829375f, 0.9583333f, 0.955625f, 0.9933333f},
     "Interface\\InGame\\Economic Mini Map Button Depressed.tga", L"PEASANT_DISPLAY_TOGGLE", true},
};

// The static registers the reason on the first call and returns the same number from then on, so
// adding and releasing a reference always agree on it.
int32_t Shown_Object_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Command Panel Shown Object");
  return reason;
}

// A reason of its own lets the panel hold one object both as shown and as previously shown, and
// tell the two apart when asked to let go.
int32_t Previous_Shown_Object_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Command Panel Previous Shown Object");
  return reason;
}

// Null when the object has no manifestation part or that part has no blueprint; callers rely on
// dynamic_cast passing this null through.
const Manifestor_Blueprint *Interface_Blueprint_Of(Client_Side_Object &object) {
  auto *const manifestation = Part_Of<Client_Manifestation>(object, Client_Manifestation::CLIENT_MANIFESTATION_ID);
  return manifestation != nullptr ? manifestation->Blueprint() : nullptr;
}

bool Is_Neutral(Client_Side_Object &player) {
  const Manifestor_Blueprint *const blueprint = Interface_Blueprint_Of(player);
  return blueprint != nullptr && blueprint->Get_Name() == NEUTRAL_PLAYER;
}

// A command qualifies by its flag or by any one of four state images. The available image is not
// consulted, so a command that has only that one gets no button unless the flag is set.
bool Has_Button_Image(const Command_Blueprint &command) {
  return command.Has_Flag(Command_Blueprint::HAS_BUTTON) || !command.Get_Impossible_Bitmap().empty() ||
         !command.Get_Wait_Bitmap().empty() || !command.Get_Highlighted_Bitmap().empty() ||
         !command.Get_Depressed_Bitmap().empty();
}

// Decides what may enter the cursor list; a command that offers a cursor can still opt out by its
// flag.
bool Offered_For_Cursor(const Command_Blueprint &command) {
  return command.Offers_Cursor() && !command.Has_Flag(Command_Blueprint::CURSOR_NOT_OFFERED_BY_DEFAULT);
}

// The first image a command's button shows.
const std::string &First_Button_Image(const Command_Blueprint &command) { return command.Get_Available_Bitmap(); }

// The command of the spawned units' kind whose order a building hands the
// units it spawns; null when it hands none.
const Command_Blueprint *Assigned_Spawn_Command(Client_Side_Object &building) {
  // Looks up the replica for the order currently set and the blueprint for the kind of unit
  // spawned. Either may be missing, which the combined check below turns into a null result.
  auto *const replica = Part_Of<Client_Building>(building, Client_Building::CLIENT_BUILDING_ID);
  const auto *const blueprint = dynamic_cast<const Building_Blueprint *>(Interface_Blueprint_Of(building));
  const Character_Blueprint *const spawned = blueprint != nullptr ? blueprint->Get_Spawned_Character() : nullptr;
  const Order_Parameters *const parameters = replica != nullptr ? replica->Default_Order_Parameters() : nullptr;
  if (spawned == nullptr || parameters == nullptr || parameters->orderBlueprint == nullptr) {
    return nullptr;
  }
  // The building stores an order, not a command, so this searches the spawned unit's commands for
  // one that issues that order. The first match wins if several share it.
  for (int32_t i = 0; i < spawned->Get_Offered_Command_Count(); ++i) {
    const Command_Blueprint *const command = spawned->Get_Offered_Command(i);
    if (command != nullptr && command->Get_Order() == parameters->orderBlueprint) {
      return command;
    }
  }
  return nullptr;
}

// The n-th command a formation offers: what every formation offers and what
// its leading member's kind takes.
const Command_Blueprint *Formation_Command(const Client_Formation &formation, const Formation_Blueprint &blueprint,
                                          const int32_t n) {
  // An empty formation has no leader; the blueprint is then asked with a null kind. The result is
  // null past the last command, which is what ends the loop in Walk_Member.
  Client_Side_Object *const leader = formation.Leading_Member();
  const auto *const leaderKind =
      leader != nullptr ? dynamic_cast<const Manifestor_Blueprint *>(Interface_Blueprint_Of(*leader)) : nullptr;
  return blueprint.Get_Offered_Command(leaderKind, n);
}

// The model a building shows on the panel: that of the building it becomes
// when finished, else its own.
Animation_resource *Finished_Look(Client_Side_Object &building) {
  // Starts from the building's own kind and moves to the finished one only if the tag is known and
  // the blueprint has an entry for it. A building that is already complete and has no such entry
  // therefore shows its own animation.
  const Manifestor_Blueprint *shown = Interface_Blueprint_Of(building);
  const int32_t tag = Game_Set::Type_Tags.Find(INTERFACE_FULLY_BUILT_VERSION, false);
  if (Manifestor_Blueprint *const built = shown != nullptr && tag >= 0 ? shown->Find_Type_Tag_Blueprint(tag) : nullptr) {
    shown = built;
  }
  const auto *const physical = dynamic_cast<const Physical_Object_Blueprint *>(shown);
  return physical != nullptr ? physical->Get_Default_Animation() : nullptr;
}

// Falls back to 0 without a client, so models can still be set.
uint32_t Client_Time() { return Client::Instance() != nullptr ? Client::Instance()->Current_Time() : 0; }

}  // namespace

// What one rebuild gathers as it walks the selection.
struct CGameInterface::Rebuild {
  Client *client;
  // Suppresses the rebuild sound, as for a refresh the player did not ask for by selecting.
  bool quiet;
  // Leaves the cursor commands and the game's pending command as they are, so a refresh does not
  // cancel an order being aimed.
  bool keep;
  // Limits the sound to one for the whole selection, however many members are walked.
  bool soundDone = false;
  // The move command is noted here and added after the walk, which puts it last in the cursor list
  // and lets it survive the clearing in Offer_Spawn.
  bool moveRemembered = false;
  // Only a selection made up wholly of buildings gets the spawned unit's commands on the cursor.
  bool allBuildings = false;
  bool canFormFormation = false;
};

// Only the holder for building previews exists from construction; views, buttons and windows wait
// for Create.
CGameInterface::CGameInterface() : modelHolder(std::make_unique<Renderable>()) {}

CGameInterface::~CGameInterface() = default;

void CGameInterface::Create() {
  // A second call would add another set of child widgets, so it does nothing.
  if (created) {
    return;
  }
  created = true;
  Game *const game = Game::Instance();
  modelView = std::make_unique<Panel_Model_View>(game != nullptr ? game->Facade() : nullptr);
  turningModel = std::make_unique<Rotating_renderable>(MODEL_TURNS_PER_SECOND);
  turningModel->tint = WHITE;
  turningModel->set_position({0.0f, 0.0f, 0.0f}, 0);
  // The preview is for display only and must not be hit when objects are picked.
  turningModel->Set_Flag(Renderable::PICK_TARGET, false);
  modelView->Scene().Add_Renderable(*turningModel);
  // Has to exist before Create_Mode_Buttons, which attaches this one command object to all four
  // buttons as a raw pointer.
  modeCommand = std::make_unique<TPwCommand<CGameInterface>>(this, &CGameInterface::OnMinimapModeButton, this);
  Create_Mode_Buttons();
  Create_Panels();
  SetClickFlags(false, false);
  if (Sound_Manager *const sound = Sound_Manager::Instance()) {
    clickSound = sound->Get_Sound_Handle(CLICK_SOUND);
  }
  // Walk_Member stays silent until this is set.
  rebuildSound = true;
}

void CGameInterface::Create_Mode_Buttons() {
  // Pointers to the member fields, so that the loop can fill them by table index.
  CCustomButton **const slots[] = {&resourcesButton, &statisticsButton, &militaryButton, &economicButton};
  for (size_t i = 0; i < std::size(MODE_BUTTONS); ++i) {
    const Mode_Button &entry = MODE_BUTTONS[i];
    CCustomButton *const button = new CCustomButton;
    button->SetName(entry.name);
    // Only the pressed image is supplied, which fits CCustomButton::Draw: it paints nothing while
    // the button is up.
    button->SetImages(nullptr, entry.pressedImage, nullptr, nullptr);
    button->SetTooltipText(Global_String_Table().Lookup(entry.tooltipKey));
    button->SetRect(entry.rect);
    button->AddCommand(PW_EVENT_CLICK, modeCommand.get());
    button->SetNoFocus(true);
    button->SetTypeCode(entry.tag);
    button->SetPressed(entry.pressed);
    button->Show(true);
    AddChild(button);
    *slots[i] = button;
  }
}

// Creates all four windows before adding any as a child. The spawn and formation windows receive a
// reference to this panel, so the panel has to outlive them.
void CGameInterface::Create_Panels() {
  spawnWindow = new CCharacterSpawnWnd(*this);
  spawnWindow->SetName("Character spawn window");
  formationWindow = new CFormationSelectionWnd(*this);
  formationWindow->SetName("Formation select type window");
  buildingWindow = new CBuildingSelectionWnd;
  buildingWindow->SetName("Building selection window");
  statsWindow = new CEconomicStatsWnd;
  statsWindow->SetName("Economic statistics window");
  statsWindow->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  AddChild(statsWindow);
  AddChild(spawnWindow);
  AddChild(buildingWindow);
  AddChild(formationWindow);
}

// Checks against the current count, not the array size, so an index beyond the buttons in use
// gives null rather than a stale entry.
CCommandButton *CGameInterface::GetCommandButton(const int32_t index) const {
  return index >= 0 && index < buttonCount ? commandButtons[static_cast<size_t>(index)] : nullptr;
}

CGameInterface::CCustomButton *CGameInterface::GetModeButton(const int32_t tag) const {
  switch (tag) {
    case MILITARY_MODE:
      return militaryButton;
    case ECONOMIC_MODE:
      return economicButton;
    case RESOURCES_MODE:
      return resourcesButton;
    case STATISTICS_MODE:
      return statisticsButton;
    default:
      return nullptr;
  }
}

// Each slot is emptied before its button is destroyed, so code run by Destroy cannot reach the
// dying button through the array.
void CGameInterface::Destroy_Command_Buttons() {
  for (int32_t i = 0; i < buttonCount; ++i) {
    CCommandButton *const button = commandButtons[static_cast<size_t>(i)];
    commandButtons[static_cast<size_t>(i)] = nullptr;
    button->Destroy();
  }
  buttonCount = 0;
}

// Also called from RebuildCommands before the new windows are chosen. With keep set, only the
// windows close; otherwise the cursor list and any pending command are dropped too, since they
// belong to the old selection.
void CGameInterface::HidePanels(const bool keep) {
  if (spawnWindow == nullptr || formationWindow == nullptr) {
    return;
  }
  spawnWindow->Show(false);
  if (buildingWindow != nullptr) {
    buildingWindow->Show(false);
  }
  formationWindow->Show(false);
  if (!keep) {
    Clear_Cursor_Commands();
    if (Game *const game = Game::Instance()) {
      game->Set_Pending_Command(nullptr);
    }
  }
}

void CGameInterface::ShowBuildingWindow() {
  if (buildingWindow != nullptr) {
    buildingWindow->Show(true);
  }
}

// The field is cleared before Destroy for the same reason as in Destroy_Command_Buttons. The rally
// markers were shown for the same building, so they go with the button.
void CGameInterface::RemoveSpawnCommandButton() {
  if (spawnCommandButton == nullptr) {
    return;
  }
  CSpawnCommandButton *const ending = spawnCommandButton;
  spawnCommandButton = nullptr;
  ending->Destroy();
  if (Game *const game = Game::Instance()) {
    game->Hide_Rally_Markers();
  }
}

// Leaves the field null when the building has no matching command, so Offer_Spawn tries again with
// the next selected building.
void CGameInterface::CreateSpawnCommandButton(Client_Side_Object &building) {
  const Command_Blueprint *const command = Assigned_Spawn_Command(building);
  if (command == nullptr) {
    return;
  }
  spawnCommandButton = new CSpawnCommandButton;
  spawnCommandButton->SetName("spawn command button");
  spawnCommandButton->SetRect(SPAWN_COMMAND_BUTTON_POSITION);
  spawnCommandButton->SetCommand(command);
  spawnCommandButton->SetNoFocus(true);
  // Needs the field already assigned, as SetSpawnCommand returns early on a null button; it
  // supplies the image and tooltip.
  SetSpawnCommand(command);
  spawnCommandButton->Show(true);
  AddChild(spawnCommandButton);
}

void CGameInterface::SetSpawnCommand(const Command_Blueprint *const command) {
  if (spawnCommandButton == nullptr || command == nullptr) {
    return;
  }
  spawnCommandButton->SetCommand(command);
  spawnCommandButton->SetImages(First_Button_Image(*command).c_str(), nullptr, nullptr, nullptr);
  spawnCommandButton->SetTooltipText(Global_String_Table().Lookup(L"Order_assigned_to_spawned_unit"));
}

// The current count picks both slot and position: with two buttons present, the new one goes to
// index 2 and takes the third rectangle. When the panel is full it returns null and the command
// simply gets no button.
CCommandButton *CGameInterface::AddCommandButton(const Command_Blueprint &command, Client_Side_Object &object) {
  if (buttonCount >= MAX_COMMAND_BUTTONS) {
    return nullptr;
  }
  CCommandButton *const button = new CCommandButton;
  commandButtons[static_cast<size_t>(buttonCount)] = button;
  button->Apply_Look(CCommandButton::Look_Of(command, object));
  button->SetObject(&object);
  button->SetName("command button");
  button->SetRect(COMMAND_BUTTON_POSITIONS[buttonCount]);
  button->SetCommand(&command);
  button->SetNoFocus(true);
  button->Show(true);
  AddChild(button);
  ++buttonCount;
  return button;
}

// Compares by address, so two members of the same kind yield one button for a shared command, tied
// to the first member that offered it.
bool CGameInterface::Holds_Button_For(const Command_Blueprint &command) const {
  for (int32_t i = 0; i < buttonCount; ++i) {
    if (commandButtons[static_cast<size_t>(i)]->GetCommand() == &command) {
      return true;
    }
  }
  return false;
}

// The game window keeps the list a click in the world chooses from; the
// panel keeps the same list as it built it.
void CGameInterface::Add_Cursor_Command(const Command_Blueprint &command) {
  // Keeps the panel's own list free of duplicates while preserving the order of first addition.
  if (std::find(cursorCommands.begin(), cursorCommands.end(), &command) == cursorCommands.end()) {
    cursorCommands.push_back(&command);
  }
  if (Game *const game = Game::Instance()) {
    game->Add_Cursor_Command(&command);
  }
}

void CGameInterface::Clear_Cursor_Commands() {
  cursorCommands.clear();
  if (Game *const game = Game::Instance()) {
    game->Clear_Cursor_Commands();
  }
}

// Rebuilds in place after a change in the same selection: no sound, and the cursor commands and
// pending command stay. It starts from the first member rather than the selection's shown object.
void CGameInterface::RefreshCommands() {
  Client *const client = Client::Instance();
  if (client == nullptr || client->Current_Selection().Members().empty()) {
    return;
  }
  RebuildCommands(client->Current_Selection().Members().front(), true, true);
}

void CGameInterface::RebuildCommands(Client_Side_Object *const object, const bool quiet, const bool keep) {
  Client *const client = Client::Instance();
  // Until the game has begun the panel has no windows to fill.
  if (client == nullptr || !created) {
    return;
  }
  const std::vector<Client_Side_Object *> &members = client->Current_Selection().Members();
  // The selection's primary member stands for it when no object is given.
  Client_Side_Object *const start = object != nullptr ? object : client->Current_Selection().Get_Shown_Object();
  // Null when the object takes no orders; the ownership check is then skipped and the object is
  // still shown.
  Client_Side_Object *const startProcessor =
      start != nullptr && Has_Part(*start, Client_Order_Processor::CLIENT_ORDER_PROCESSOR_ID) ? start : nullptr;
  // The teardown comes before the ownership check, so its early return leaves no buttons from the
  // last selection.
  Destroy_Command_Buttons();
  HidePanels(keep);
  RemoveSpawnCommandButton();
  // The game's click list must start empty, or commands of the former selection would remain
  // available in the world.
  if (!keep) {
    Clear_Cursor_Commands();
  }
  if (startProcessor != nullptr) {
    Client_Side_Object *const controller = startProcessor->Controller();
    // Passes objects of the local player and of the neutral player. An object with no controller
    // is treated as foreign, unless there is no local player either.
    if (controller != client->Local_Player() && (controller == nullptr || !Is_Neutral(*controller))) {
      // Another player's object shows its model but offers nothing.
      SetShownObject(startProcessor);
      // Gives up the reference but leaves the model in the view. With shownObject null, a later
      // rebuild from UpdateSpawnWindow falls back to the selection's own shown object.
      Hold(shownObject, nullptr, Shown_Object_Reason());
      return;
    }
  }
  SetShownObject(start);
  Rebuild rebuild{client, quiet, keep};
  rebuild.canFormFormation = client->Current_Selection().Can_Form_Formation();
  // Counted before the walk because Offer_Spawn needs the answer at the first member. For two
  // barracks and a soldier the count is 2 of 3, so allBuildings is false.
  size_t buildings = 0;
  for (Client_Side_Object *const member : members) {
    buildings += Has_Part(*member, Client_Building::CLIENT_BUILDING_ID) ? 1 : 0;
  }
  rebuild.allBuildings = buildings == members.size();
  for (size_t i = 0; i < members.size(); ++i) {
    Client_Side_Object &member = *members[i];
    // A member that takes no orders ends the walk.
    if (!Has_Part(member, Client_Order_Processor::CLIENT_ORDER_PROCESSOR_ID)) {
      break;
    }
    // Done once per rebuild, before any member can cause the spawn window to be shown.
    if (i == 0) {
      spawnWindow->ResetButtonsSetUp();
    }
    Walk_Member(rebuild, member);
  }
  // With keep set the existing list already stands, so nothing is appended.
  if (!keep && rebuild.moveRemembered && Well_Known_Blueprints::Move_Command != nullptr) {
    Add_Cursor_Command(*Well_Known_Blueprints::Move_Command);
  }
  // Searches all members, including those after the point where the walk above stopped; one with
  // the group part is enough.
  for (Client_Side_Object *const member : members) {
    if (Has_Part(*member, Client_Manifestation::GROUP_ID)) {
      formationWindow->Show(true);
      break;
    }
  }
}

// Plays the sound at most once, then feeds the member's commands to Offer_Command. A formation is
// asked through its leader's kind, other members through their own blueprint.
void CGameInterface::Walk_Member(Rebuild &rebuild, Client_Side_Object &member) {
  const bool isBuilding = Has_Part(member, Client_Building::CLIENT_BUILDING_ID);
  if (!rebuild.quiet && rebuildSound && !rebuild.soundDone) {
    rebuild.soundDone = true;
    Play_Rebuild_Sound(member, isBuilding);
  }
  const auto *const blueprint = dynamic_cast<const Order_Processor_Blueprint *>(Interface_Blueprint_Of(member));
  if (blueprint == nullptr) {
    return;
  }
  const Client_Formation *const formation = Client_Formation::Of(member);
  const auto *const formationKind = dynamic_cast<const Formation_Blueprint *>(blueprint);
  if (formation != nullptr && formationKind != nullptr) {
    // The count is not known beforehand: n rises until Formation_Command returns null.
    for (int32_t n = 0; const Command_Blueprint *const command = Formation_Command(*formation, *formationKind, n); ++n) {
      Offer_Command(rebuild, member, *command);
    }
    return;
  }
  for (int32_t i = 0; i < blueprint->Get_Offered_Command_Count(); ++i) {
    const Command_Blueprint *const command = blueprint->Get_Offered_Command(i);
    // A null entry ends the list here, so commands after a gap are not offered.
    if (command == nullptr) {
      return;
    }
    Offer_Command(rebuild, member, *command);
  }
}

// The counter rises even when there is no manifestation to play anything.
void CGameInterface::Play_Rebuild_Sound(Client_Side_Object &member, const bool isBuilding) {
  auto *const manifestation = Part_Of<Client_Manifestation>(member, Client_Manifestation::CLIENT_MANIFESTATION_ID);
  ++soundsPlayed;
  if (manifestation == nullptr) {
    return;
  }
  // Now and then a unit answers in its own voice instead of the click.
  if (std::rand() % 4 == 1 && !isBuilding) {
    // Reached for one remainder in four, so roughly a quarter of the time, and not for buildings.
    manifestation->Play_Sound(ACKNOWLEDGEMENT_SOUND_TAG, 0, Client_Manifestation::OWN_SOURCE);
  } else if (clickSound != nullptr) {
    manifestation->Play_Streamed_Sound(clickSound);
  }
}

// Sorts one command in two independent steps. The cursor list comes first, so a command without an
// image can still be used by clicking in the world; only then do image, duplicate and display
// checks decide about the panel.
void CGameInterface::Offer_Command(Rebuild &rebuild, Client_Side_Object &member, const Command_Blueprint &command) {
  const bool isMove = &command == Well_Known_Blueprints::Move_Command;
  if (!rebuild.keep && Offered_For_Cursor(command)) {
    if (isMove) {
      rebuild.moveRemembered = true;
    } else {
      Add_Cursor_Command(command);
    }
  }
  if (!Has_Button_Image(command) || Holds_Button_For(command) || !command.Should_Display(member)) {
    return;
  }
  const Order_Blueprint *const order = command.Get_Order();
  // A command without an order has no class to switch on and goes straight to a button, except for
  // move, which is left to the cursor.
  if (order == nullptr) {
    if (!isMove) {
      AddCommandButton(command, member);
    }
    return;
  }
  switch (order->Get_Class_Type()) {
    // Sets up the rally point and cursor commands, then continues to the flag check below, which
    // may open the spawn window.
    case ORDER_CLASS_SPAWN:
      Offer_Spawn(rebuild, member);
      break;
    case ORDER_CLASS_FORMATION_CREATE:
      // Can_Form_Formation was asked once for the selection; without it the command is left out
      // altogether.
      if (!rebuild.canFormFormation) {
        return;
      }
      break;
    case ORDER_CLASS_BUILD:
      // The spawn and building windows exclude each other: whichever a command opens first during
      // the walk stays. A build order gets no button of its own, as the window stands in for it.
      if (!spawnWindow->IsVisible()) {
        ShowBuildingWindow();
      }
      return;
    default:
      break;
  }
  // Orders with this flag are presented in the spawn window instead of on single buttons.
  if (order->Has_Flag(Order_Blueprint::OFFERED_BY_BUILDINGS)) {
    if (!spawnWindow->IsVisible() && (buildingWindow == nullptr || !buildingWindow->IsVisible())) {
      spawnWindow->Show(true);
    }
    return;
  }
  if (!isMove) {
    AddCommandButton(command, member);
  }
}

// Gives a spawning building its assigned-order button and rally markers. If only buildings are
// selected, it also replaces the cursor list with commands that can be assigned to new units.
void CGameInterface::Offer_Spawn(Rebuild &rebuild, Client_Side_Object &member) {
  auto *const building = Part_Of<Client_Building>(member, Client_Building::CLIENT_BUILDING_ID);
  const auto *const blueprint = dynamic_cast<const Building_Blueprint *>(Interface_Blueprint_Of(member));
  if (building == nullptr || blueprint == nullptr) {
    return;
  }
  const Character_Blueprint *const spawned = blueprint->Get_Spawned_Character();
  // One button serves the whole selection, so the first building that yields a command provides
  // it.
  if (spawnCommandButton == nullptr && spawned != nullptr) {
    CreateSpawnCommandButton(member);
  }
  if (building->Default_Order_Parameters() == nullptr) {
    return;
  }
  if (Game *const game = Game::Instance()) {
    // Set before the markers are shown, from whether this building's units appear on water.
    game->Set_Rally_Mode(blueprint->Get_Spawns_Units_On_Water());
    game->Show_Rally_Markers(*building->Default_Order_Parameters());
  }
  if (!rebuild.allBuildings || spawned == nullptr) {
    return;
  }
  // Removes cursor commands gathered so far, including those of buildings walked earlier; commands
  // offered after this point are still added.
  if (!rebuild.keep) {
    Clear_Cursor_Commands();
  }
  for (int32_t i = 0; i < spawned->Get_Offered_Command_Count(); ++i) {
    const Command_Blueprint *const command = spawned->Get_Offered_Command(i);
    if (command != nullptr && command != Well_Known_Blueprints::Move_Command && Offered_For_Cursor(*command) &&
        command->Has_Flag(Command_Blueprint::CAN_BE_ASSIGNED_TO_SPAWNED_UNITS)) {
      Add_Cursor_Command(*command);
    }
  }
  // Move is skipped in the loop and requested here, so RebuildCommands appends it at the end.
  rebuild.moveRemembered = true;
}

// The single place where a held slot changes, keeping each added back reference paired with one
// release under the same reason. An unchanged object returns early, which avoids needless release
// and re-adding.
void CGameInterface::Hold(Client_Side_Object *&slot, Client_Side_Object *const object, const int32_t reason) {
  if (slot == object) {
    return;
  }
  if (slot != nullptr) {
    slot->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  }
  slot = object;
  if (slot != nullptr) {
    slot->Add_Back_Reference(this, reason, __LINE__, __FILE__);
  }
}

void CGameInterface::SetShownObject(Client_Side_Object *const object) {
  // Must come before shownObject changes, or the previous object would be lost. Showing A and then
  // B leaves A as previous and B as shown.
  Hold(previousShownObject, shownObject, Previous_Shown_Object_Reason());
  if (object == nullptr) {
    if (shownObject != nullptr) {
      Show_Object_Model(nullptr, 0);
      Hold(shownObject, nullptr, Shown_Object_Reason());
    }
    return;
  }
  // A formation is shown by its leading member.
  const Client_Formation *const formation = Client_Formation::Of(*object);
  Client_Side_Object *const shown =
      formation != nullptr && formation->Leading_Member() != nullptr ? formation->Leading_Member() : object;
  Hold(shownObject, shown, Shown_Object_Reason());
  ShowObjectPreview(*shown);
}

// Units are shown through their own renderable. Buildings go through modelHolder, so the finished
// look can be used without touching the model in the world.
void CGameInterface::ShowObjectPreview(Client_Side_Object &object) {
  auto *const renderable = dynamic_cast<Renderable *>(&object);
  if (renderable == nullptr) {
    return;
  }
  void *part = nullptr;
  if (modelHolder == nullptr || !object.Query_Interface(Client_Building::CLIENT_BUILDING_ID, &part)) {
    Show_Object_Model(renderable, 0);
    return;
  }
  // A building under construction is shown as it will stand.
  modelHolder->Set_Model(Finished_Look(object), Client_Time());
  // The holder carries only the model so far; the building's mesh variant and heading are copied
  // across.
  modelHolder->meshVariant = renderable->meshVariant;
  const float angles[2] = {modelHolder->pitch, renderable->heading};
  modelHolder->set_direction(angles);
  // The holder is a plain Renderable with no controller to ask, so the owner's id has to be passed
  // along explicitly.
  const Client_Side_Object *const owner = object.Controller();
  Show_Object_Model(modelHolder.get(), owner != nullptr ? owner->Network_Id() : 0);
}

// The variant argument counts only for renderables that are not game objects; for a game object
// its controller's id replaces it.
void CGameInterface::Show_Object_Model(Renderable *const renderable, const int32_t variant) {
  if (turningModel == nullptr) {
    return;
  }
  if (renderable == nullptr) {
    shownModel = nullptr;
    if (turningModel->Model() != nullptr) {
      turningModel->Set_Model(nullptr, 0);
    }
    modelVariant = 0;
    return;
  }
  shownModel = renderable;
  int32_t shownVariant = variant;
  if (auto *const side = dynamic_cast<Client_Side_Object *>(renderable)) {
    shownVariant = side->Controller() != nullptr ? side->Controller()->Network_Id() : 0;
  }
  // Repeated calls for the same look stop here, so the model is not turned back to its starting
  // direction. Equal models owned by players 1 and 2 differ in variant and are set anew.
  if (renderable->Model() == turningModel->Model() && shownVariant == modelVariant) {
    return;
  }
  modelVariant = shownVariant;
  turningModel->Set_Model(renderable->Model(), Client_Time());
  turningModel->meshVariant = renderable->meshVariant;
  const float angles[2] = {0.0f, 0.0f};
  turningModel->set_direction(angles);
  modelView->Centre(*turningModel);
  turningModel->tint = WHITE;
}

// Meant to be called repeatedly, since visibility depends on states that change without a rebuild.
// Checking modelView also covers turningModel, as Create makes both and OnDestroy removes both.
void CGameInterface::Update_Model_View() {
  if (modelView == nullptr) {
    return;
  }
  const Client *const client = Client::Instance();
  const bool shown = IsVisible() && turningModel->Model() != nullptr && !CInGamePanelWnd::Window_Over_Panel() &&
                     (client == nullptr || !client->Is_Game_Interface_Disabled());
  if (shown) {
    // The view's projection is known only once it has been drawn.
    modelView->Centre(*turningModel);
  }
  modelView->Set_Enabled(shown);
}

void CGameInterface::UpdateBuildingWindow() {
  if (buildingWindow != nullptr && buildingWindow->IsVisible()) {
    buildingWindow->Update();
  }
}

// When the window reports a change, the whole panel is rebuilt for the same object, with sound and
// a fresh cursor list.
void CGameInterface::UpdateSpawnWindow() {
  if (spawnWindow != nullptr && spawnWindow->Refresh(false)) {
    RebuildCommands(shownObject, false, false);
  }
}

void CGameInterface::UpdateFormationWindow() {
  if (formationWindow != nullptr) {
    formationWindow->Update();
  }
}

bool CGameInterface::IsOverBuildingWindow(const float x, const float y) const {
  return buildingWindow != nullptr && buildingWindow->IsVisible() && buildingWindow->HitTest(x, y);
}

bool CGameInterface::IsOverSpawnWindow(const float x, const float y) const {
  return spawnWindow != nullptr && spawnWindow->HitTest(x, y);
}

// The button's state doubles as the window's state: up means hidden, so the click shows the window
// and presses the button.
void CGameInterface::Toggle_Statistics_Window() {
  const bool show = !statisticsButton->IsPressed();
  statsWindow->Show(show);
  statisticsButton->SetPressed(show);
}

int32_t CGameInterface::OnMinimapModeButton(CPwWidget *const sender) {
  Client_Minimap *const minimap = Client::Instance() != nullptr ? Client::Instance()->Minimap() : nullptr;
  // Starts from the minimap's own flags, so a change made elsewhere is not overwritten. Without a
  // minimap the last known flags are toggled instead.
  if (minimap != nullptr) {
    minimapFlags = minimap->Display_Flags();
  }
  const int32_t tag = sender != nullptr ? sender->GetTypeCode() : 0;
  const auto toggle = [this](CCustomButton *button, const uint32_t flag) {
    // Has to read the flag before it is flipped. If the bit is clear, the button becomes pressed
    // and the bit is then set, so pressed and set go together.
    button->SetPressed((minimapFlags & flag) == 0);
    minimapFlags ^= flag;
  };
  switch (tag) {
    case MILITARY_MODE:
      toggle(militaryButton, MINIMAP_MILITARY);
      break;
    case ECONOMIC_MODE:
      toggle(economicButton, MINIMAP_ECONOMIC);
      break;
    case RESOURCES_MODE:
      toggle(resourcesButton, MINIMAP_RESOURCES);
      break;
    case STATISTICS_MODE:
      Toggle_Statistics_Window();
      break;
    default:
      break;
  }
  // Only tags 1 to 3 write flags back and ask for a redraw.
  if (minimap != nullptr && tag >= 1 && tag <= 3) {
    minimap->Set_Display_Flags(static_cast<uint8_t>(minimapFlags));
    minimap->Set_Needs_Refresh(true);
  }
  return 1;
}

// Both reason and target must match, so a request about an object the panel no longer holds is
// reported as unknown. An object held in both slots is released one reason at a time.
bool CGameInterface::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason == Shown_Object_Reason() && target == shownObject) {
    Hold(shownObject, nullptr, reason);
    Show_Object_Model(nullptr, 0);
    return true;
  }
  if (reason == Previous_Shown_Object_Reason() && target == previousShownObject) {
    Hold(previousShownObject, nullptr, reason);
    return true;
  }
  return Report_Unknown_Safe_Reference(reason);
}

// Releases the object references first, then the model, then the widgets, and calls the base class
// last.
void CGameInterface::OnDestroy() {
  Hold(shownObject, nullptr, Shown_Object_Reason());
  Hold(previousShownObject, nullptr, Previous_Shown_Object_Reason());
  Show_Object_Model(nullptr, 0);
  modelHolder.reset();
  if (turningModel != nullptr) {
    // The scene holds the model by reference, so it is taken out before it is deleted, and the
    // view that owns the scene goes after it.
    modelView->Scene().Remove_Renderable(*turningModel);
    turningModel.reset();
  }
  modelView.reset();
  // Takes the field by reference and nulls it before Destroy, so nothing called from there finds
  // the old pointer.
  const auto destroy = [](auto *&widget) {
    if (widget != nullptr) {
      auto *const ending = widget;
      widget = nullptr;
      ending->Destroy();
    }
  };
  // The spawn window serves as the sign that Create_Panels has run.
  if (spawnWindow != nullptr) {
    destroy(statsWindow);
    destroy(spawnWindow);
    destroy(buildingWindow);
    destroy(formationWindow);
    Destroy_Command_Buttons();
    destroy(economicButton);
    destroy(militaryButton);
    destroy(resourcesButton);
    destroy(statisticsButton);
    // Freed only after the four mode buttons, which refer to it by raw pointer.
    modeCommand.reset();
  }
  destroy(spawnCommandButton);
  if (clickSound != nullptr) {
    if (Sound_Manager *const sound = Sound_Manager::Instance()) {
      sound->Release_Sound_Handle(*clickSound);
    }
    clickSound = nullptr;
  }
  CPwWidget::OnDestroy();
}

// Paints only the pressed state, stretched over the button's screen rectangle; without an image it
// does nothing.
void CGameInterface::CCustomButton::Draw(Draw_context &context) {
  if (!IsPressed() || GetPressedImage() == nullptr) {
    return;
  }
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  CPwApplication::PwDrawTexture(left, top, right, bottom, GetPressedImage(), context);
}

// The click is reported on press, not on release, so dragging off the button does not cancel it. A
// disabled button still records the press.
void CGameInterface::CCustomButton::OnLButtonDown(int32_t, int32_t, uint32_t) {
  Set_Left_Down_Here(true);
  if (IsEnabled()) {
    Report_Click();
  }
}

// Passes the release on to the game window, which would otherwise not hear from here that the
// mouse button went up.
void CGameInterface::CCustomButton::OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  Set_Left_Down_Here(false);
  if (Game *const game = Game::Instance()) {
    game->OnLButtonUp(x, y, keyFlags);
  }
}
