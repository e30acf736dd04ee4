/*
 * Makes the row of formation buttons, shows those that the selected formations may take, and turns
 * a click into a local type change plus one command message to the server. OnCreate builds the
 * buttons around one shared command object, OnShow ties each to its blueprint's command and
 * decides which are visible, Update refreshes only the mark, and Send handles the click. A
 * button's tag links the parts: it indexes the image table and the button array and selects both
 * the formation type and the blueprint. OnCreate has to run before OnShow, which works on the
 * buttons it stored.
 */
#include "interface/CFormationSelectionWnd.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "interface/Game.h"
#include "interface/GameInterface.h"
#include "objects/Client_Item_Bearer.h"
#include "orders/Order_Parameters.h"
#include "players/Client_Formation.h"
#include "players/Player_Messages.h"

#include <cmath>
#include <vector>

namespace {

// One row of the table below. Its position there is the button's tag, so reordering rows without
// the tag constants would give a button another formation's images. The tooltip field is a string
// table key, not the text itself.
struct Button_Entry {
  const char *name;
  const char *normal;
  const char *pressed;
  const wchar_t *tooltipKey;
};

// In tag order: Line, Wedge, Column, Orb.
constexpr Button_Entry BUTTONS[CFormationSelectionWnd::BUTTON_COUNT] = {
    {"Line Order Btn", "interface\\icons\\i_formation_line.tga", "interface\\icons\\i_formation_line_dep.tga",
     L"FORMATION_LINE"},
    {"Wedge Order Btn", "interface\\icons\\I_Formation_Wedge.tga", "interface\\icons\\I_Formation_Wedge_Dep.tga",
     L"FORMATION_WEDGE"},
    {"Column Order Btn", "interface\\icons\\I_Formation_Column.tga", "interface\\icons\\I_Formation_Column_Dep.tga",
     L"FORMATION_COLUMN"},
    {"Orb Order Btn", "interface\\icons\\I_Formation_Orb.tga", "interface\\icons\\I_Formation_Orb_Dep.tga",
     L"FORMATION_ORB"},
};

// Button i spans x from 0.25 + 0.07 i to 0.25 + 0.07 (i + 1).
constexpr float FORMATIONS_ROW_LEFT = 0.25f;
constexpr float BUTTON_WIDTH = 0.07f;
// The sums put the row between about 0.894 and 0.988, so it is about 0.094 high.
constexpr float ROW_TOP = 0.8f + 0.0941667f;
constexpr float ROW_BOTTOM = 0.8f + 0.1883333f;

// Military units of these values march in lines, wedges and columns only;
// 1 (any unit) takes every formation.
bool Takes_Only_Marching_Formations(const int32_t value) { return value >= 2 && value <= 4; }

// Reads the blueprint pointer anew at each call instead of keeping it, so showing the row and
// clicking it both use the current one. An unknown tag gives null, and callers also allow for a
// known tag whose blueprint is null.
Formation_Blueprint *Formation_Of_Button(const int32_t tag) {
  switch (tag) {
    case CFormationSelectionWnd::LINE_BUTTON:
      return Well_Known_Blueprints::Line_Formation;
    case CFormationSelectionWnd::WEDGE_BUTTON:
      return Well_Known_Blueprints::Wedge_Formation;
    case CFormationSelectionWnd::COLUMN_BUTTON:
      return Well_Known_Blueprints::Column_Formation;
    case CFormationSelectionWnd::ORB_BUTTON:
      return Well_Known_Blueprints::Orb_Formation;
    default:
      return nullptr;
  }
}

}  // namespace

// The panel is held by reference for the rebuilds in Send, so it has to outlive this window.
CFormationSelectionWnd::CFormationSelectionWnd(CGameInterface &panel) : panel(panel) {
  SetTitleBar(false);
  ShowCloseButton(false);
  SetNoFocus(true);
}

// The command is freed by its unique_ptr; the buttons are plain pointers and are ended in
// OnDestroy instead.
CFormationSelectionWnd::~CFormationSelectionWnd() = default;

int32_t CFormationSelectionWnd::Type_Of_Button(const int32_t tag) {
  switch (tag) {
    case LINE_BUTTON:
      return Client_Formation::LINE;
    case WEDGE_BUTTON:
      return Client_Formation::WEDGE;
    case COLUMN_BUTTON:
      return Client_Formation::COLUMN;
    case ORB_BUTTON:
      return Client_Formation::ORB;
    default:
      return 0;
  }
}

// Searches through Type_Of_Button, so the pairing of tags and types is written down only once. A
// type without a button gives -1, which GetButton turns into null.
int32_t CFormationSelectionWnd::Button_Of_Type(const int32_t type) {
  for (int32_t tag = 0; tag < BUTTON_COUNT; ++tag) {
    if (Type_Of_Button(tag) == type) {
      return tag;
    }
  }
  return -1;
}

// Falls back to 1, the value that allows every formation, when the object is no formation, has no
// leading member, or has a leader that bears no items.
int32_t CFormationSelectionWnd::Military_Unit_Value(Client_Side_Object &formation) {
  Client_Formation *const replica = Client_Formation::Of(formation);
  Client_Side_Object *const leader = replica != nullptr ? replica->Leading_Member() : nullptr;
  void *part = nullptr;
  if (leader == nullptr || !leader->Query_Interface(Client_Item_Bearer::CLIENT_ITEM_BEARER_ID, &part)) {
    return 1;
  }
  const float value = static_cast<Client_Item_Bearer *>(part)->Get_Item(
      Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_IM_A_MILITARY_UNIT));
  // Rounds instead of cutting off, so 2.9 becomes 3 and not 2. The callers compare whole numbers,
  // where one step decides which buttons appear.
  return static_cast<int32_t>(std::lround(value));
}

// Takes any number: a tag outside 0 to 3 gives null, so the -1 of Button_Of_Type or a foreign
// widget's type code can be passed straight in.
CFormationSelectionWnd::CFormationTypeBtn *CFormationSelectionWnd::GetButton(const int32_t tag) const {
  return tag >= 0 && tag < BUTTON_COUNT ? buttons[static_cast<size_t>(tag)] : nullptr;
}

void CFormationSelectionWnd::OnCreate() {
  // A repeated call must not add a second set of buttons or replace the command that the first set
  // points to.
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  // Made before the loop because each button is handed its raw pointer. All four share it, and
  // Send tells them apart by type code.
  command = std::make_unique<TPwCommand<CFormationSelectionWnd>>(this, &CFormationSelectionWnd::Send, this);
  for (int32_t tag = 0; tag < BUTTON_COUNT; ++tag) {
    const Button_Entry &entry = BUTTONS[tag];
    CFormationTypeBtn *const button = new CFormationTypeBtn;
    button->SetTypeCode(tag);
    button->SetName(entry.name);
    // Tag 3, the Orb button, gets 0.25 + 0.21 = 0.46 as its left edge and 0.53 as its right.
    const float left = FORMATIONS_ROW_LEFT + BUTTON_WIDTH * static_cast<float>(tag);
    button->SetRectValues(left, ROW_TOP, left + BUTTON_WIDTH, ROW_BOTTOM);
    button->SetImages(entry.normal, entry.pressed, nullptr, nullptr);
    button->SetTooltipText(Global_String_Table().Lookup(entry.tooltipKey));
    button->SetNoFocus(true);
    button->AddCommand(PW_EVENT_CLICK, command.get());
    buttons[static_cast<size_t>(tag)] = button;
    AddChild(button);
  }
}

// Clears every mark before setting one, so at most one button is current. A type without a button,
// such as the 0 passed by OnShow and Update, just clears the row.
void CFormationSelectionWnd::Mark_Current(const int32_t type) {
  for (CFormationTypeBtn *const button : buttons) {
    if (button != nullptr) {
      button->SetCurrent(false);
    }
  }
  if (CFormationTypeBtn *const button = GetButton(Button_Of_Type(type))) {
    button->SetCurrent(true);
  }
}

void CFormationSelectionWnd::OnShow() {
  CPwWindow::OnShow();
  // The formation blueprints belong to the game set of the game now shown.
  for (int32_t tag = 0; tag < BUTTON_COUNT; ++tag) {
    if (CFormationTypeBtn *const button = buttons[static_cast<size_t>(tag)]) {
      const Formation_Blueprint *const formation = Formation_Of_Button(tag);
      button->SetCommand(formation != nullptr ? formation->Get_Formation_Command() : nullptr);
      // All buttons start hidden, so the early returns below leave an empty row when there is no
      // client, no selection, or a front member the local player does not control.
      button->Show(false);
    }
  }
  Mark_Current(0);
  Client *const client = Client::Instance();
  if (client == nullptr) {
    return;
  }
  const std::vector<Client_Side_Object *> &members = client->Current_Selection().Members();
  if (members.empty() || members.front()->Controller() != client->Local_Player()) {
    return;
  }
  bool first = true;
  int32_t commonType = 0;
  bool all = false;
  bool marching = false;
  for (Client_Side_Object *const member : members) {
    Client_Formation *const formation = Client_Formation::Of(*member);
    if (formation == nullptr) {
      continue;
    }
    // Keeps a type only while all formations share it. Line, Wedge, Line ends at 0: Wedge resets
    // it, and the last Line differs from 0, so the mark stays off.
    if (first) {
      commonType = formation->Type();
      first = false;
    } else if (formation->Type() != commonType) {
      commonType = 0;
    }
    const int32_t value = Military_Unit_Value(*member);
    // One member is enough to set either flag, so the row shows what at least one selected
    // formation may take, not what all of them may.
    all = all || value == 1;
    marching = marching || Takes_Only_Marching_Formations(value);
  }
  Mark_Current(commonType);
  for (int32_t tag = 0; tag < BUTTON_COUNT; ++tag) {
    // Value 1 anywhere shows all four buttons; values 2 to 4 alone show all but Orb; other values
    // show none. With a 1 and a 3 selected Orb is offered, and Send then passes over the 3.
    if (all || (marching && tag != ORB_BUTTON)) {
      buttons[static_cast<size_t>(tag)]->Show(true);
    }
  }
}

// Changes the mark only; visibility stays as OnShow left it. Types are not compared here: with a
// Line in front and a Wedge behind it, Line is marked.
void CFormationSelectionWnd::Update() {
  Mark_Current(0);
  Client *const client = Client::Instance();
  if (client == nullptr || client->Current_Selection().Members().empty()) {
    return;
  }
  if (Client_Formation *const front = Client_Formation::Of(*client->Current_Selection().Members().front())) {
    Mark_Current(front->Type());
  }
}

int32_t CFormationSelectionWnd::Send(CPwWidget *const sender) {
  Client *const client = Client::Instance();
  // The sender counts only if it is the very button stored under its type code. Another widget
  // that happens to carry code 0 is not taken for the Line button.
  const Formation_Blueprint *const formation =
      sender != nullptr && GetButton(sender->GetTypeCode()) == sender ? Formation_Of_Button(sender->GetTypeCode())
                                                                       : nullptr;
  const Command_Blueprint *const chosen = formation != nullptr ? formation->Get_Formation_Command() : nullptr;
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  if (chosen == nullptr || player == nullptr) {
    return 1;
  }
  const int32_t type = chosen->Get_Formation_Type();
  // The selection may change under the rebuilds below: walk a copy.
  const std::vector<Client_Side_Object *> members = client->Current_Selection().Members();
  std::vector<int32_t> listed;
  for (Client_Side_Object *const member : members) {
    Client_Formation *const formation = Client_Formation::Of(*member);
    // Members that are no formations, and marching units when Orb is chosen, are left out of both
    // the local change and the list sent to the server.
    if (formation == nullptr ||
        (type == Client_Formation::ORB && Takes_Only_Marching_Formations(Military_Unit_Value(*member)))) {
      continue;
    }
    // The type is set locally without waiting for the server, so the rebuild that follows already
    // sees the new one.
    formation->Set_Type(type);
    listed.push_back(member->Network_Id());
    panel.SetRebuildSound(false);
    panel.RebuildCommands(nullptr, false, false);
  }
  Game *const game = Game::Instance();
  Network_Packet packet(1024);
  const uint8_t messageType = Player_Messages::ISSUE_COMMAND;
  const uint8_t zero = 0;
  packet.Write_Bytes(&messageType, 1);
  // A held Shift is sent as 1; without a game object the field is 0.
  packet.Write_Int32(game != nullptr && game->Is_Shift_Held() ? 1 : 0);
  packet.Write_Bytes(&zero, 1);
  packet.Write_Bytes(&zero, 1);
  packet.Write_Int32(1);
  packet.Write_Bytes(&zero, 1);
  Order_Parameters target;
  // Only the order blueprint is filled in; the other parameters go out as a new Order_Parameters
  // holds them.
  target.orderBlueprint = chosen->Get_Order();
  target.Write_Packet(packet);
  packet.Write_Int32(chosen->Get_Id());
  // The count comes from the filtered list and must match the ids written after it. Three selected
  // members of which one is no formation give 2 and then two ids.
  packet.Write_Int32(static_cast<int32_t>(listed.size()));
  for (const int32_t id : listed) {
    packet.Write_Int32(id);
  }
  player->Send_To_Server(packet);
  return 1;
}

void CFormationSelectionWnd::OnDestroy() {
  for (CFormationTypeBtn *&button : buttons) {
    if (button != nullptr) {
      CFormationTypeBtn *const ending = button;
      // The slot is emptied before the button is destroyed, so GetButton no longer hands it out
      // while it is being torn down.
      button = nullptr;
      ending->Destroy();
    }
  }
  // Released only after the buttons, which were given its raw pointer in OnCreate.
  command.reset();
  CPwWindow::OnDestroy();
}

// Calls the plain button's drawing directly, then draws the face on top with the current mark
// deciding its look.
void CFormationSelectionWnd::CFormationTypeBtn::Draw(Draw_context &context) {
  CPwButton::Draw(context);
  Draw_Face(context, current);
}

// Goes directly to CPwButton, passing over CCommandButton's handling of a release, so a click
// arrives at Send through the command added in OnCreate.
void CFormationSelectionWnd::CFormationTypeBtn::OnLButtonUp(const int32_t x, const int32_t y,
                                                             const uint32_t keyFlags) {
  CPwButton::OnLButtonUp(x, y, keyFlags);
}

void CFormationSelectionWnd::CFormationTypeBtn::OnRButtonUp(const int32_t x, const int32_t y,
                                                             const uint32_t keyFlags) {
  CPwButton::OnRButtonUp(x, y, keyFlags);
}
