#pragma once

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/TPwCommand.h"
#include "core/Safe_Referencer.h"
#include "interface/CInGamePanelWnd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPwBitmap;
class CPwLabel;
class Client_Player;

// The local player gives resources to other players: one row per other
// player, one column per tribute item of the game set, each cell the
// amount to give. Clicks move amounts in steps of 10 (50 with Shift)
// between the unassigned stock and the cell; Send sends one 0xA9 per cell
// holding more than nothing.
class CTributesWnd : public CInGamePanelWnd, public Safe_Referencer {
 public:
  static constexpr uint8_t MESSAGE_TRIBUTE = 0xA9;
  static constexpr int32_t STEP = 10;
  static constexpr int32_t SHIFT_STEP = 50;

  class CPwTributeButton : public CPwButton {
   public:
    CPwTributeButton(int16_t itemPosition, CTributesWnd &window);

    int32_t Amount() const { return amount; }
    // The caption follows the amount.
    void Set_Amount(int32_t value);
    int16_t Item_Position() const { return itemPosition; }

    // Left presses and double clicks add; right ones remove.
    void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
    void OnLButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags) override;
    void OnRButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
    void OnRButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags) override;
    // The item's image (pressed while pressed) under the amount.
    void Draw(Draw_context &context) override;

   protected:
    ~CPwTributeButton() override = default;

   private:
    int32_t amount = 0;
    int16_t itemPosition;
    CTributesWnd &window;
  };

  // A row's buttons by tribute item id.
  struct Row {
    Client_Player *player = nullptr;
    // The same object as the target of the window's safe reference.
    Safe_Reference_Target *reference = nullptr;
    std::map<int16_t, CPwTributeButton *> buttons;
  };

  CTributesWnd();

  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;

  void On_Players_Changed();
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // Send, Cancel and Clear; each returns 1.
  int32_t Send(CPwWidget *sender);
  int32_t Cancel(CPwWidget *sender);
  int32_t Clear(CPwWidget *sender);
  void Clear_Amounts();

  // A click on a cell; step is 10, or 50 while Shift is held.
  void Add(CPwTributeButton &button, int32_t step);
  void Remove(CPwTributeButton &button, int32_t step);
  // The step the game window's Shift state gives.
  static int32_t Current_Step();

  // What Draw does: the rows and columns when due, else the stock read
  // again.
  void Rebuild();
  void Update_Available();
  void Clear_Rows();
  bool Needs_Rebuild() const { return rebuild; }
  const std::vector<Row> &Rows() const { return rows; }
  // By position in the game set's tribute list.
  const std::vector<int32_t> &Unassigned() const { return unassigned; }
  const std::vector<int32_t> &Assigned() const { return assigned; }
  CPwLabel *Column_Header(size_t position) const;
  // An amount as a cell or column head width pixels wide shows it: whole,
  // else in whole thousands ("12k") or millions ("3M") where it has them,
  // the first of these that fits by measure (the shortest when none does).
  // A cut amount is whole in the tooltip.
  static std::wstring Shown_Amount(int32_t amount, float width,
                                   const std::function<float(const std::wstring &)> &measure);

 protected:
  ~CTributesWnd() override;

 private:
  // The local player's stock of the item at the position, truncated.
  int32_t Stock(size_t position) const;
  void Rescale(size_t position, int32_t stock);
  void Fit_Column_Headers(Draw_context &context);

  CPwLabel *title = nullptr;
  std::vector<CPwLabel *> nameLabels;
  std::vector<CPwBitmap *> flags;
  std::vector<CPwLabel *> columnHeaders;
  bool rebuild = true;
  CPwButton *sendButton = nullptr;
  CPwButton *cancelButton = nullptr;
  CPwButton *clearButton = nullptr;
  std::unique_ptr<TPwCommand<CTributesWnd>> sendCommand;
  std::unique_ptr<TPwCommand<CTributesWnd>> cancelCommand;
  std::unique_ptr<TPwCommand<CTributesWnd>> clearCommand;
  int32_t cellLeft = 0;
  int32_t cellWidth = 0;
  int32_t rowLeft = 0;
  std::vector<Row> rows;
  std::vector<int32_t> unassigned;
  std::vector<int32_t> assigned;
};
