#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "interface/cCommandButton.h"

#include <array>
#include <cstdint>
#include <memory>

class CGameInterface;
class Client_Side_Object;
class Network_Packet;

// The row of formation-type buttons (Line, Wedge, Column, Orb) shown
// while the selection holds a formation. A click gives every selected
// formation that may take it the new type at once and sends one command
// for them to the server.
class CFormationSelectionWnd : public CPwWindow {
 public:
  // Buttons by tag, left to right.
  static constexpr int32_t LINE_BUTTON = 0;
  static constexpr int32_t WEDGE_BUTTON = 1;
  static constexpr int32_t COLUMN_BUTTON = 2;
  static constexpr int32_t ORB_BUTTON = 3;
  static constexpr int32_t BUTTON_COUNT = 4;

  // Shows its pressed image while its type is the selection's.
  class CFormationTypeBtn : public CCommandButton {
   public:
    void SetCurrent(bool on) { current = on; }
    bool IsCurrent() const { return current; }
    void Draw(Draw_context &context) override;
    // The plain button's releases: an enabled button reports its click.
    void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
    void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;

   protected:
    ~CFormationTypeBtn() override = default;

   private:
    bool current = false;
  };

  explicit CFormationSelectionWnd(CGameInterface &panel);

  // Marks the front formation's type as current.
  void Update();
  int32_t Send(CPwWidget *sender);
  CFormationTypeBtn *GetButton(int32_t tag) const;
  // The type a formation carries for a button tag, and back; 0 for none.
  static int32_t Type_Of_Button(int32_t tag);
  static int32_t Button_Of_Type(int32_t type);
  // "I'm A Military Unit" of its leading member, to the nearest whole
  // number; 1 for a formation without one.
  static int32_t Military_Unit_Value(Client_Side_Object &formation);

  bool Accepts(int32_t kind) const override { return kind == KIND_DRAW; }
  void OnCreate() override;
  void OnShow() override;
  void OnDestroy() override;

 protected:
  ~CFormationSelectionWnd() override;

 private:
  void Mark_Current(int32_t type);

  CGameInterface &panel;
  std::array<CFormationTypeBtn *, BUTTON_COUNT> buttons{};
  std::unique_ptr<TPwCommand<CFormationSelectionWnd>> command;
};
