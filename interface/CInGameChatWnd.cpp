/*
 * Runs the chat window of a network game: a list of received lines, a text line to write in and a
 * column of ticked recipients. A player added gets a record and, unless he is the local one, a
 * radio button carrying his player id. Send puts the text and the ticked ids into one packet for
 * the client's queue, then hands the same text to Receive, so own and foreign lines share one path
 * to the list, the game screen and the sound. Receive looks the sender up among the records, so
 * players must be added before their lines arrive.
 */
#include "interface/CInGameChatWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/Widget_Edges.h"
#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "gameset/Game_Set.h"
#include "interface/CInGamePanelWnd.h"
#include "interface/Game.h"
#include "interface/GameInterface.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "clientserver/Player_Colour_Table.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Source_Link.h"
#include "v/Structures/Draw_context.h"

namespace {

constexpr const char *LIST_FONT = "Fonts\\Proportional\\15\\Proportional - 15";
constexpr const char *LABEL_FONT = "Fonts\\Morpheus\\20\\Morpheus - 20";
constexpr const char *LINE_FONT = "Fonts\\Proportional\\20\\Proportional - 20";
constexpr const char *CHAT_BUTTON_FONT = "Fonts\\Morpheus\\15\\Morpheus - 15";
constexpr const char *CHAT_TRUMPET_CALL = "Quellvane Game Set\\Sounds\\Acts of god\\trumpet_call_3.wav";
constexpr uint32_t LINE_BLUE = 0xFF0000FFu;
// The name column of the message list, as a fraction of its width.
constexpr float NAME_COLUMN = 0.3f;
// The recipients' column along the window's right side, in pixels from it:
// each button's square and name, and the lines between the buttons.
constexpr int32_t RECIPIENTS_LEFT = 225;
constexpr int32_t RECIPIENTS_RIGHT = 5;
constexpr int32_t RECIPIENT_LINES_LEFT = 230;
// The message list ends this far left of the window's right side.
constexpr int32_t LIST_RIGHT = 235;
constexpr int32_t RECIPIENT_LINE_COUNT = 7;
constexpr float RECIPIENT_LINES_TOP = 66.0f;

constexpr int32_t CHAT_NEAR = CPwWidget::EDGE_FROM_NEAR;
constexpr int32_t CHAT_FAR = CPwWidget::EDGE_FROM_FAR;
constexpr int32_t CENTRE = CPwWidget::EDGE_FROM_CENTRE;

CPwSkin *Chat_Game_Skin() { return CPwSkinManager::Instance().FindSkin(CQuellvaneSkin::ID); }

// An index outside the colour table, negative ones included, gives white. The alpha byte is forced
// to FF, so 0xFFFFFF comes out as 0xFFFFFFFF.
uint32_t Opaque_Colour(const int32_t colourIndex) {
  const uint32_t rgb = colourIndex >= 0 && colourIndex < static_cast<int32_t>(PLAYER_COLOUR_COUNT)
                           ? Readable_Player_Colour(Player_Colour_Table[colourIndex])
                           : 0xFFFFFFu;
  return 0xFF000000u | rgb;
}

}  // namespace

void CInGameChatWnd::CMessageEditBox::OnKeyDown(const uint32_t virtualKey, const uint32_t repeat) {
  // Enter goes to the owner and stops here; the base edit box gets the other keys.
  if (virtualKey == VK_RETURN) {
    owner.Send();
    return;
  }
  CPwEditBox::OnKeyDown(virtualKey, repeat);
}

CInGameChatWnd::CInGameChatWnd(const int32_t ownId) : ownId(ownId) {
  ShowCloseButton(false);
  SetMovable(false);
}

CInGameChatWnd::~CInGameChatWnd() = default;

void CInGameChatWnd::OnCreate() {
  if (IsCreated()) {
    return;
  }
  SetSkin(Chat_Game_Skin(), false);
  CPwWindow::OnCreate();
  ShowCloseButton(false);
  Place_From_Centre(*this, -HALF_WIDTH, -HALF_HEIGHT, HALF_WIDTH, HALF_HEIGHT);
  messageList = new CPwListBox;
  messageList->SetName("Message listbox");
  messageList->SetSkin(Chat_Game_Skin(), false);
  messageList->SetFont(LIST_FONT, false);
  messageList->AddColumn(L"", NAME_COLUMN);
  messageList->AddColumn(L"", 1.0f - NAME_COLUMN);
  messageList->Show(true);
  AddChild(messageList);
  // In the window of 620 by 460 pixels the list runs from 15 to 385 across and from 5 to 360 down,
  // which leaves the right side to the recipients.
  Place_Edges(*messageList, 15, CHAT_NEAR, 5, CHAT_NEAR, LIST_RIGHT, CHAT_FAR, 100, CHAT_FAR);
  label = new CPwLabel;
  label->SetName("Message label");
  label->text = Global_String_Table().Lookup(L"NETWORK_MESSAGE");
  label->SetSkin(Chat_Game_Skin(), false);
  label->SetFont(LABEL_FONT, false);
  label->Show(true);
  AddChild(label);
  Place_Edges(*label, 15, CHAT_NEAR, 90, CHAT_FAR, 105, CHAT_FAR, 65, CHAT_FAR);
  textLine = new CMessageEditBox(*this);
  textLine->SetName("Network message window");
  textLine->SetSkin(Chat_Game_Skin(), false);
  textLine->SetFont(LINE_FONT, false);
  textLine->SetMaxLength(MAX_LINE);
  textLine->Show(true);
  AddChild(textLine);
  // Right of the label's text.
  Place_Edges(*textLine, 125, CHAT_NEAR, 90, CHAT_FAR, 150, CHAT_FAR, 65, CHAT_FAR);
  // The button is given a bare pointer to this command, so the command has to outlive it;
  // OnDestroy resets it last.
  closeCommand = std::make_unique<TPwCommand<CInGameChatWnd>>(this, &CInGameChatWnd::Close, this);
  closeButton = new CPwButton;
  closeButton->SetName("Close button");
  closeButton->SetText(Global_String_Table().Lookup(L"CHAT_WINDOW_CLOSE"));
  closeButton->SetSkin(Chat_Game_Skin(), false);
  closeButton->SetFont(LABEL_FONT, false);
  closeButton->AddCommand(PW_EVENT_CLICK, closeCommand.get());
  closeButton->Show(true);
  AddChild(closeButton);
  Place_Edges(*closeButton, -75, CENTRE, 45, CHAT_FAR, 75, CENTRE, 10, CHAT_FAR);
}

void CInGameChatWnd::OnDestroy() {
  // The member becomes null before Destroy runs, so code reached from the destruction finds no
  // dying widget, and a second pass skips it.
  const auto destroy = [](auto *&widget) {
    if (widget != nullptr) {
      auto *const ending = widget;
      widget = nullptr;
      ending->Destroy();
    }
  };
  for (CPwRadioButton *&button : buttons) {
    destroy(button);
  }
  players.clear();
  destroy(textLine);
  destroy(messageList);
  destroy(label);
  destroy(closeButton);
  CPwWindow::OnDestroy();
  closeCommand.reset();
}

// Null when nobody has that id. The pointer leads into the list itself: adding players leaves it
// valid, removing that player or OnDestroy ends it.
const CInGameChatWnd::Player_Record *CInGameChatWnd::Find(const int32_t playerId) const {
  for (const Player_Record &record : players) {
    if (record.playerId == playerId) {
      return &record;
    }
  }
  return nullptr;
}

// Slots are never reused: a player who left keeps his place empty, and the
// next one goes below the last button made.
void CInGameChatWnd::Add_Player(const int32_t playerId, const std::wstring &name, const int32_t colourIndex) {
  // Counts the buttons made so far, not the players present. Past the eighth button a newcomer
  // gets neither record nor button, and Receive then drops his lines.
  if (static_cast<size_t>(buttonCount) >= MAX_RECIPIENTS) {
    return;
  }
  // The local player is recorded too, though without a button: Send shows the own line through
  // Receive, which needs this record for name and colour.
  players.push_back({playerId, name, colourIndex});
  if (playerId != ownId) {
    Create_Recipient_Button(players.back());
  }
}

void CInGameChatWnd::Create_Recipient_Button(Player_Record &record) {
  CPwRadioButton *const button = new CPwRadioButton;
  button->SetName("Player Radio button");
  button->SetSkin(Chat_Game_Skin(), true);
  button->SetFont(CHAT_BUTTON_FONT, true);
  button->SetText(record.name);
  // The player id doubles as the widget's id, from which Remove_Player, Ticked_Recipients and
  // Fit_Recipient_Names find the player again.
  button->SetId(record.playerId);
  button->Show(true);
  // Placed before it is added: its square takes the height it is made with.
  Place_Edges(*button, RECIPIENTS_LEFT, CHAT_FAR, nextButtonTop + 5, CHAT_NEAR, RECIPIENTS_RIGHT, CHAT_FAR,
              nextButtonTop + 30, CHAT_NEAR);
  AddChild(button);
  button->SetChecked(true);
  // Measuring a name needs a drawing context, so the fitting waits for the next Draw.
  namesFitted = false;
  buttons[static_cast<size_t>(buttonCount)] = button;
  // From 5 the next top goes to 42, then 79. With the 5 pixels added above, the first button spans
  // 10 to 35 and the second 47 to 72.
  nextButtonTop += BUTTON_STEP;
  ++buttonCount;
}

void CInGameChatWnd::Remove_Player(const int32_t playerId) {
  for (CPwRadioButton *&button : buttons) {
    if (button != nullptr && button->GetId() == playerId) {
      CPwRadioButton *const ending = button;
      button = nullptr;
      ending->Destroy();
    }
  }
  players.remove_if([playerId](const Player_Record &record) { return record.playerId == playerId; });
}

std::vector<int32_t> CInGameChatWnd::Ticked_Recipients() const {
  std::vector<int32_t> ids;
  for (const CPwRadioButton *const button : buttons) {
    if (button != nullptr && button->IsChecked()) {
      ids.push_back(button->GetId());
    }
  }
  return ids;
}

void CInGameChatWnd::Receive(const int32_t senderId, const std::wstring &text) {
  const Player_Record *const sender = Find(senderId);
  // The list is null before OnCreate and after OnDestroy; a line arriving then is dropped whole,
  // with no game message and no sound.
  if (messageList == nullptr || sender == nullptr) {
    return;
  }
  const uint32_t colour = Opaque_Colour(sender->colourIndex);
  // The oldest lines go: a talkative peer would otherwise grow the list
  // for as long as the game runs.
  while (messageList->GetRowCount() >= MAX_CHAT_LINES) {
    // Rows go before the new one is added, so a full list of 200 drops to 199 and is back at 200
    // after AddRow.
    messageList->DeleteRow(0);
  }
  const int32_t row = messageList->AddRow(sender->name, nullptr);
  messageList->SetItemColour(row, 0, colour);
  messageList->SetItemText(row, 1, text);
  messageList->EnsureVisible();
  if (Game *const game = Game::Instance()) {
    game->Add_Message_Line_Colour(colour, L"[" + sender->name + L"]   " + text);
  }
  Play_Line_Sound(text);
}

// A game set's chat keyword in the line plays its own sound instead of the
// trumpet call.
void CInGameChatWnd::Play_Line_Sound(const std::wstring &text) {
  Sound_Manager *const sound = Sound_Manager::Instance();
  if (sound == nullptr) {
    return;
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  Sound_Handle *handle = gameSet != nullptr ? gameSet->Find_Chat_Keyword_Sound(text) : nullptr;
  bool own = false;
  if (handle == nullptr) {
    handle = sound->Get_Sound_Handle(CHAT_TRUMPET_CALL);
    // Marks a handle obtained here, which has to be given back below; one found by the game set is
    // not released here.
    own = true;
  }
  if (handle == nullptr) {
    return;
  }
  Sound_Source_Link link;
  sound->Play_Streamed_Sound(*handle, link);
  link.Release();
  if (own) {
    sound->Release_Sound_Handle(*handle);
  }
}

void CInGameChatWnd::Write_Chat(Network_Packet &packet, const std::wstring &text, const int32_t senderId,
                                const std::vector<int32_t> &recipients) {
  // The order in the message is type byte, text, sender id, number of recipients, their ids. For
  // sender 1 and recipients 2 and 5 the integers after the text are 1, 2, 2, 5.
  const uint8_t type = MESSAGE_CHAT;
  packet.Write_Bytes(&type, 1);
  packet.Write_Wide_String(text);
  packet.Write_Int32(senderId);
  packet.Write_Int32(static_cast<int32_t>(recipients.size()));
  for (const int32_t id : recipients) {
    packet.Write_Int32(id);
  }
}

void CInGameChatWnd::Send() {
  if (textLine == nullptr) {
    return;
  }
  // A copy, so that the text does not depend on the edit box emptied below. An empty line is not
  // held back.
  const std::wstring text = textLine->GetText();
  if (Client *const client = Client::Instance()) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    Write_Chat(packet, text, ownId, Ticked_Recipients());
    client->Queue_Own_Message(packet);
  }
  Receive(ownId, text);
  textLine->Clear();
}

int32_t CInGameChatWnd::Close(CPwWidget *) {
  CPwApplication::Instance().EndModal();
  return 1;
}

void CInGameChatWnd::OnShow() {
  // The focus is set last, after the window is shown, so that typing goes straight into the text
  // line.
  CPwWindow::OnShow();
  CInGamePanelWnd::Cover_Command_Panel();
  if (textLine != nullptr) {
    CPwApplication::Instance().SetFocus(textLine);
  }
}

void CInGameChatWnd::OnHide() {
  CPwWindow::OnHide();
  CInGamePanelWnd::Uncover_Command_Panel();
}

void CInGameChatWnd::Draw(Draw_context &context) {
  // Done before the base draws, so that a new name is already cut to its button in its first
  // frame.
  if (!namesFitted) {
    Fit_Recipient_Names(context);
    namesFitted = true;
  }
  CPwWindow::Draw(context);
  const CPwRect &rect = GetAbsoluteRect();
  const float width = static_cast<float>(CPwApplication::Instance().GetScreenWidth());
  const float height = static_cast<float>(CPwApplication::Instance().GetScreenHeight());
  // The rectangle is held in fractions of the screen. At 640 by 480 the window's right side is at
  // 630 and its top at 10, so the lines run from x 400 to 625 and the first lies at y 76.
  const float right = rect.right * width;
  const float top = rect.top * height;
  constexpr float LINE_LENGTH = static_cast<float>(RECIPIENT_LINES_LEFT - RECIPIENTS_RIGHT);
  for (int32_t i = 0; i < RECIPIENT_LINE_COUNT; ++i) {
    const float y = top + RECIPIENT_LINES_TOP + static_cast<float>(BUTTON_STEP * i);
    context.Draw_Line(right - static_cast<float>(RECIPIENT_LINES_LEFT), y, LINE_LENGTH, 0.0f, Colour(LINE_BLUE));
  }
}

void CInGameChatWnd::Fit_Recipient_Names(Draw_context &context) {
  for (CPwRadioButton *const button : buttons) {
    const Player_Record *const record = button != nullptr ? Find(button->GetId()) : nullptr;
    if (record == nullptr) {
      continue;
    }
    CPwLabel &name = button->GetLabel();
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    name.GetScreenRect(left, top, right, bottom);
    // Starts from the recorded name, not from the caption, which an earlier fitting may have cut
    // already.
    std::wstring shown = record->name;
    context.Set_Font(name.GetDrawingFont());
    const bool cut = name.FitTextToWidth(shown, right - left, context);
    button->SetText(shown);
    button->SetTooltipText(cut ? record->name : std::wstring());
  }
}
