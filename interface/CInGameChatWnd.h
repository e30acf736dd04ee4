#pragma once

#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CPwButton;
class CPwLabel;
class CPwListBox;
class CPwRadioButton;
class Network_Packet;

// The chat of a network game: the local player writes a line to any ticked
// set of the other players and reads the lines received. The game window
// fills its players from the game's player table, hands it every chat line
// and every player who leaves, and runs it modally from the Chat button.
class CInGameChatWnd : public CPwWindow {
 public:
  // The most lines the received list keeps.
  static constexpr int32_t MAX_CHAT_LINES = 200;
  static constexpr size_t MAX_RECIPIENTS = 8;
  static constexpr int32_t BUTTON_STEP = 37;
  static constexpr int32_t FIRST_BUTTON_TOP = 5;
  static constexpr size_t MAX_LINE = 64;
  static constexpr uint8_t MESSAGE_CHAT = 0x60;
  // The window's half size in pixels about the screen's centre: it fits
  // the smallest screen, 640 by 480.
  static constexpr int32_t HALF_WIDTH = 310;
  static constexpr int32_t HALF_HEIGHT = 230;

  struct Player_Record {
    int32_t playerId;
    std::wstring name;
    int32_t colourIndex;
  };

  // The line under edit: Enter sends it.
  class CMessageEditBox : public CPwEditBox {
   public:
    explicit CMessageEditBox(CInGameChatWnd &owner) : owner(owner) {}
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;

   protected:
    ~CMessageEditBox() override = default;

   private:
    CInGameChatWnd &owner;
  };

  // ownId: this machine's network player id (0 on the host). Players are
  // added once the window has been made (OnCreate).
  explicit CInGameChatWnd(int32_t ownId);

  void OnCreate() override;
  void OnDestroy() override;
  void OnShow() override;
  void OnHide() override;
  void Draw(Draw_context &context) override;
  // Ends the modal loop that shows the window.
  int32_t Close(CPwWidget *sender) override;

  void Add_Player(int32_t playerId, const std::wstring &name, int32_t colourIndex);
  void Remove_Player(int32_t playerId);
  // A line from a player of the table; lines of unknown senders are dropped.
  void Receive(int32_t senderId, const std::wstring &text);
  // Sends the text line to the ticked players, shows it as one's own and
  // empties the line.
  void Send();
  // Message 0x60 for the text to the recipients.
  static void Write_Chat(Network_Packet &packet, const std::wstring &text, int32_t senderId,
                         const std::vector<int32_t> &recipients);

  // Ticked recipients' ids in slot order.
  std::vector<int32_t> Ticked_Recipients() const;
  CPwRadioButton *Recipient_Button(size_t slot) const { return slot < MAX_RECIPIENTS ? buttons[slot] : nullptr; }
  int32_t Next_Button_Top() const { return nextButtonTop; }
  int32_t Button_Count() const { return buttonCount; }
  CMessageEditBox *Text_Line() const { return textLine; }
  CPwListBox *Message_List() const { return messageList; }

 protected:
  ~CInGameChatWnd() override;

 private:
  const Player_Record *Find(int32_t playerId) const;
  void Create_Recipient_Button(Player_Record &record);
  // Each recipient's name cut to its button, the whole name then its
  // tooltip.
  void Fit_Recipient_Names(Draw_context &context);
  void Play_Line_Sound(const std::wstring &text);

  int32_t ownId;
  std::list<Player_Record> players;
  std::array<CPwRadioButton *, MAX_RECIPIENTS> buttons{};
  CPwListBox *messageList = nullptr;
  CMessageEditBox *textLine = nullptr;
  CPwButton *closeButton = nullptr;
  CPwLabel *label = nullptr;
  std::unique_ptr<TPwCommand<CInGameChatWnd>> closeCommand;
  int32_t nextButtonTop = FIRST_BUTTON_TOP;
  int32_t buttonCount = 0;
  // False while a button's name has not been fitted to it.
  bool namesFitted = true;
};
