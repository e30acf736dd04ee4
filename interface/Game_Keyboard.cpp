#include "interface/Game.h"

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/PwMessageBox.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Minimap.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "interface/CGameCamera.h"
#include "interface/Game_App.h"
#include "interface/Game_Script_Windows.h"
#include "interface/Mission_Objectives_Window.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "objects/Client_Character.h"
#include "clientserver/Client_Positional.h"
#include "players/Player_Messages.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// What a replica sends its server twin to have it killed.
constexpr uint8_t MESSAGE_KILL = 219;

// The story's heroes may not be sent to their deaths by the player.
constexpr std::string_view UNDELETABLE_HEROES[] = {"Hero Technological", "Hero Pagan", "Celestial Hero", "Aldwen",
                                                    "Aldwen Young"};

bool Is_Manor(Client_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Client_Manifestation::CLIENT_MANIFESTATION_ID, &part)) {
    return false;
  }
  const auto *const blueprint =
      dynamic_cast<const Building_Blueprint *>(static_cast<Client_Manifestation *>(part)->Blueprint());
  return blueprint != nullptr && blueprint->Get_Building_Type() == Building_Blueprint::CIVIC_CENTER;
}

// Owners nest a few levels (player, city, town); a longer chain is a cycle.
constexpr int32_t MAX_OWNER_DEPTH = 16;

bool Is_Owned_By(const Client_Side_Object &object, const Client_Side_Object &player) {
  const Client_Side_Object *owner = object.Controller();
  for (int32_t depth = 0; owner != nullptr && depth < MAX_OWNER_DEPTH; ++depth) {
    if (owner == &player) {
      return true;
    }
    owner = owner->Controller();
  }
  return false;
}

// The player's manors wherever they stand: its own, its towns' and its
// cities'.
int32_t Count_Manors(Client &client, const Client_Side_Object &player) {
  int32_t count = 0;
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    if (Is_Manor(*object) && Is_Owned_By(*object, player)) {
      ++count;
    }
  }
  return count;
}

// Deleting the last manor loses a network game played for the manors: the
// player is asked first. A single-player game asks nothing.
bool Delete_Confirmed(Client &client, const Client_Side_Object &player, const bool singlePlayer) {
  const Game_App *const host = Game_App::Instance();
  if (singlePlayer || host == nullptr || !host->Is_Manor_Victory_Chosen()) {
    return true;
  }
  const std::vector<Client_Side_Object *> &members = client.Current_Selection().Members();
  if (std::none_of(members.begin(), members.end(), [](Client_Side_Object *member) { return Is_Manor(*member); }) ||
      Count_Manors(client, player) != 1) {
    return true;
  }
  return PwMessageBox(L"", Global_String_Table().Lookup(L"GAME_DELETE_MANOR"), PW_MESSAGE_BOX_YES_NO, true) !=
         PW_ANSWER_NO;
}

bool Is_Undeletable_Hero(Client_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Client_Character::CLIENT_CHARACTER_ID, &part)) {
    return false;
  }
  void *manifestation = nullptr;
  if (!object.Query_Interface(Client_Manifestation::CLIENT_MANIFESTATION_ID, &manifestation)) {
    return false;
  }
  const Manifestor_Blueprint *const blueprint = static_cast<Client_Manifestation *>(manifestation)->Blueprint();
  if (blueprint == nullptr) {
    return false;
  }
  for (const std::string_view hero : UNDELETABLE_HEROES) {
    if (blueprint->Get_Name() == hero) {
      return true;
    }
  }
  return false;
}

// Whether the player may have the member killed: his own units and
// buildings, the story's heroes excepted.
bool May_Delete(Client_Side_Object &member, const Client_Side_Object &player) {
  return member.Controller() == &player && !Is_Undeletable_Hero(member);
}

bool Keyboard_Position_Of(Client_Side_Object &object, Vec3<float> &position) {
  void *part = nullptr;
  if (!object.Query_Interface(Client_Positional::CLIENT_POSITIONAL_ID, &part)) {
    return false;
  }
  position = static_cast<Client_Positional *>(part)->position;
  return true;
}

float Squared_Distance(const Vec3<float> &a, const Vec3<float> &b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

const std::array<uint8_t, Game::LETTER_COUNT> Game::LETTER_SCAN_CODES = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};

char Game::Letter_Of(const uint32_t virtualKey) const {
  const bool letterKey = (virtualKey >= 'A' && virtualKey <= 'Z') || virtualKey == VK_OEM_4 || virtualKey == VK_OEM_6;
  if (!letterKey || input == nullptr) {
    return 0;
  }
  const uint32_t scan = input->Scan_Code(virtualKey);
  for (size_t i = 0; i < LETTER_COUNT; ++i) {
    if (LETTER_SCAN_CODES[i] == scan) {
      return static_cast<char>('A' + i);
    }
  }
  return 0;
}

bool Game::Is_Paused() const { return Time_Manager::Client_Clock().Is_Paused(); }

void Game::Fill_Hot_Keys() {
  hotKeys.clear();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("Hot Key - '") + letter + "'";
    if (const Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Registry.Find_By_Name(name)) {
      hotKeys[letter] = finder;
    }
  }
}

void Game::OnKeyDown(const uint32_t virtualKey, const uint32_t) {
  Client *const client = Client::Instance();
  // Enter reads on through the scripts' text windows, newest first.
  if (virtualKey == VK_RETURN && client != nullptr && client->Dismiss_Game_Text()) {
    return;
  }
  // The mission objectives are read like the text windows: Enter puts them
  // away.
  if (virtualKey == VK_RETURN && objectivesWindow != nullptr && openWindow == objectivesWindow) {
    objectivesWindow->Close(nullptr);
    return;
  }
  // Once the level has ended, with its messages read, Enter takes the
  // player back to the menus; a network game's host writes its results then.
  if (virtualKey == VK_RETURN && levelEnded) {
    if (Game_App *const host = Game_App::Instance()) {
      host->PostAppMessage(Game_App::APP_END_GAME, 0, 0);
    }
    return;
  }
  if (!Handle_Keys_Before_The_Interface(virtualKey, client)) {
    return;
  }
  // With the interface switched off for good the player may still leave
  // through the menu, and nothing more.
  if (interfaceOff || (client != nullptr && client->Is_Game_Interface_Hard_Disabled())) {
    return;
  }
  Handle_Named_Key(virtualKey, client);
  if (input != nullptr) {
    const uint32_t scan = input->Scan_Code(virtualKey);
    if ((scan == SCAN_TURN_UP || scan == SCAN_TURN_DOWN) && Is_Placing()) {
      Turn_Placement(scan == SCAN_TURN_UP);
    }
  }
  bool hotKeySent = false;
  if (const char letter = Letter_Of(virtualKey)) {
    hotKeySent = Handle_Letter(letter, client);
  }
  if (!hotKeySent) {
    jumpPreviousKey = 0;
    jumpIndex = 0;
  }
}

// The keys that work while a script has the interface disabled, and Esc;
// false when the key stops there.
bool Game::Handle_Keys_Before_The_Interface(const uint32_t virtualKey, Client *const client) {
  // A machine that joined another's game will leave the speed to its host;
  // the server takes speed changes from its own machine only.
  if ((virtualKey == VK_ADD || virtualKey == VK_SUBTRACT) && client != nullptr) {
    client->Send_Code(virtualKey == VK_ADD ? MESSAGE_FASTER : MESSAGE_SLOWER);
  }
  const bool hardDisabled = client != nullptr && client->Is_Game_Interface_Hard_Disabled();
  if (client != nullptr && client->Is_Game_Interface_Disabled() && !hardDisabled) {
    return false;
  }
  // A text window the interface's disable hides (a player out of the game
  // has his defeat message put away) waits for no key.
  const bool textShown = scriptWindows != nullptr && !scriptWindowsHidden && !scriptWindows->Text_Windows().empty();
  if (virtualKey == VK_ESCAPE && begun && !textShown) {
    Run_Menu();
    return false;
  }
  return true;
}

void Game::Handle_Named_Key(const uint32_t virtualKey, Client *const client) {
  switch (virtualKey) {
    case VK_SHIFT:
      // Whether Shift queues a move is asked of the selection when it is
      // given (Queue_Allowed).
      shiftHeld = true;
      return;
    case VK_CONTROL:
      ctrlHeld = true;
      return;
    case VK_SPACE: {
      Vec3<float> position{};
      if (client != nullptr && camera != nullptr && !client->Current_Selection().Members().empty() &&
          Keyboard_Position_Of(*client->Current_Selection().Members().front(), position)) {
        camera->Set_Controller_Target(position.x, position.z);
      }
      return;
    }
    case VK_HOME: {
      Client_Minimap *const minimap = client != nullptr ? client->Minimap() : nullptr;
      float x = 0.0f;
      float z = 0.0f;
      if (minimap != nullptr && camera != nullptr && minimap->Next_Event_Position(x, z)) {
        camera->Set_Controller_Target(x, z);
      }
      return;
    }
    case VK_DELETE:
      Delete_Own_Units(client);
      return;
    case VK_F1:
      f1Held = true;
      return;
    case VK_F5:
      scoreListShown = !scoreListShown;
      return;
    default:
      break;
  }
  if (virtualKey >= '1' && virtualKey <= '9' && client != nullptr) {
    const int32_t number = static_cast<int32_t>(virtualKey - '0');
    // Asked of the system: a Ctrl pressed while another window had the
    // focus counts too.
    if (input != nullptr && input->Is_Key_Down(VK_CONTROL)) {
      client->Assign_Group(number);
    } else {
      client->Select_Group(number);
      // The panel follows the group brought back.
      if (client->Local_Player() != nullptr) {
        Reset_Selection(nullptr);
      }
    }
  }
}

// True when the letter sent a hot key's question to the server.
bool Game::Handle_Letter(const char letter, Client *const client) {
  switch (letter) {
    case 'E':
      if (Focus_Object() != nullptr && !cursorCommands.empty()) {
        Cycle_Cursor_Command();
      }
      return false;
    case 'F':
      keyFHeld = true;
      return false;
    case 'G':
      keyGHeld = true;
      return false;
    case 'H':
      if (client != nullptr && !client->Current_Selection().Members().empty()) {
        Select_Command(Command_Blueprint::Registry.Find_By_Name("Halt"));
      }
      return false;
    case 'O':
      if (objectivesButton != nullptr && objectivesButton->IsEnabled()) {
        Toggle_Objectives_Window();
      }
      return false;
    case 'P':
      if (client != nullptr) {
        client->Send_Code(Is_Paused() ? MESSAGE_RESUME_REQUEST : MESSAGE_PAUSE_REQUEST);
      }
      return false;
    case 'Q':
      keyQHeld = true;
      return false;
    case 'R':
      keyRHeld = true;
      return false;
    default:
      return Send_Hot_Key(letter, client);
  }
}

bool Game::Send_Hot_Key(const char letter, Client *const client) {
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  const auto found = hotKeys.find(letter);
  if (player == nullptr || found == hotKeys.end()) {
    return false;
  }
  jumpKey = letter;
  Network_Packet packet(8);
  const uint8_t type = Player_Messages::ASK_FINDER;
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(found->second->Get_Id());
  player->Send_To_Server(packet);
  return true;
}

void Game::Delete_Own_Units(Client *const client) {
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  if (player == nullptr) {
    return;
  }
  if (!Delete_Confirmed(*client, *player, Is_Single_Player())) {
    return;
  }
  for (Client_Side_Object *const member : client->Current_Selection().Members()) {
    if (May_Delete(*member, *player)) {
      member->Send_Code_To_Server(MESSAGE_KILL);
    }
  }
}

void Game::OnKeyUp(const uint32_t virtualKey) {
  const Client *const client = Client::Instance();
  if (client != nullptr && client->Is_Game_Interface_Disabled() && !client->Is_Game_Interface_Hard_Disabled()) {
    return;
  }
  if (interfaceOff || (client != nullptr && client->Is_Game_Interface_Hard_Disabled())) {
    return;
  }
  switch (virtualKey) {
    case VK_SHIFT:
      shiftHeld = false;
      return;
    case VK_CONTROL:
      ctrlHeld = false;
      return;
    case VK_F1:
      f1Held = false;
      return;
    default:
      break;
  }
  switch (Letter_Of(virtualKey)) {
    case 'F': keyFHeld = false; break;
    case 'G': keyGHeld = false; break;
    case 'Q': keyQHeld = false; break;
    case 'R': keyRHeld = false; break;
    default: break;
  }
}

void Game::OnChar(const wchar_t character, uint32_t) {
  const Client *const client = Client::Instance();
  if (client != nullptr && client->Is_Game_Interface_Disabled() && !client->Is_Game_Interface_Hard_Disabled()) {
    return;
  }
  if (!Is_Single_Player()) {
    return;
  }
  typedText.push_back(character);
  bool matched = false;
  for (const Cheat_Word &entry : cheatWords) {
    if (!entry.word.starts_with(typedText)) {
      continue;
    }
    matched = true;
    if (entry.word.size() == typedText.size()) {
      typedText.clear();
      (this->*entry.callback)();
      return;
    }
  }
  // A character that starts no word is dropped at once: the next one
  // begins afresh.
  if (!matched) {
    typedText.clear();
  }
}

bool Game::Jump_To_Next_Object(const std::vector<Client_Side_Object *> &objects) {
  if (objects.empty()) {
    jumpKey = 0;
    return false;
  }
  // Nearest to the camera first; equally near ones keep the server's order.
  std::vector<Client_Side_Object *> remaining = objects;
  std::vector<Client_Side_Object *> ordered;
  const Vec3<float> eye = camera != nullptr ? camera->Position() : Vec3<float>{0.0f, 0.0f, 0.0f};
  while (!remaining.empty()) {
    size_t nearest = 0;
    float nearestDistance = 0.0f;
    for (size_t i = 0; i < remaining.size(); ++i) {
      Vec3<float> position{};
      const float distance = Keyboard_Position_Of(*remaining[i], position) ? Squared_Distance(position, eye) : 0.0f;
      if (i == 0 || distance < nearestDistance) {
        nearest = i;
        nearestDistance = distance;
      }
    }
    ordered.push_back(remaining[nearest]);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(nearest));
  }
  Client_Side_Object *chosen = ordered.front();
  if (jumpKey == jumpPreviousKey && ordered.size() > 1) {
    jumpIndex %= static_cast<int32_t>(ordered.size());
    chosen = ordered[static_cast<size_t>(jumpIndex)];
  }
  void *part = nullptr;
  if (!chosen->Query_Interface(Client_Manifestation::PHYSICAL_OBJECT_ID, &part)) {
    jumpKey = 0;
    return false;
  }
  Client *const client = Client::Instance();
  if (client != nullptr) {
    client->Select_Only(chosen);
    if (client->Local_Player() != nullptr) {
      Reset_Selection(chosen);
    }
  }
  // Home comes back to it.
  Vec3<float> chosenAt{};
  if (Client_Minimap *const minimap = client != nullptr ? client->Minimap() : nullptr;
      minimap != nullptr && Keyboard_Position_Of(*chosen, chosenAt)) {
    minimap->Add_Blinking_Dot(OPAQUE_WHITE, chosenAt, 0.0f);
  }
  ++jumpIndex;
  jumpPreviousKey = jumpKey;
  jumpKey = 0;
  return true;
}
