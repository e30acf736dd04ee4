#pragma once

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"

#include <array>
#include <cstdint>
#include <memory>

class CPwLabel;
struct Sprite;

// How the local player's peasants are employed, at the right of the
// screen: five rows (gold, farming, wood, building, idle), each with its
// bar, its numbers and a button that asks the server to select every
// peasant of the kind. While shown, the server keeps the player's
// statistics on.
class CEconomicStatsWnd : public CPwWindow {
 public:
  static constexpr int32_t ROW_COUNT = 5;
  static constexpr uint8_t MESSAGE_STATISTICS_WANTED = 0xE0;
  // The select messages of rows 1 to 5.
  static constexpr uint8_t MESSAGE_SELECT_GOLD_PRODUCING = 0xCD;
  static constexpr uint8_t MESSAGE_SELECT_IDLE = 0xD1;
  // A count of 50 fills a row's bar; each part of a two-count row takes up
  // to half of it.
  static constexpr float COUNT_STEP = 0.02f;

  // A job button with the row's icon drawn over it.
  class CCustomButton : public CPwButton {
   public:
    void Draw(Draw_context &context) override;
    void OnDestroy() override;
    void SetIcon(const char *imageName);

   protected:
    ~CCustomButton() override = default;

   private:
    Sprite *icon = nullptr;
  };

  CEconomicStatsWnd();

  // Only drawn: clicks beside its buttons reach the game beneath.
  bool Accepts(int32_t kind) const override { return kind == KIND_DRAW; }
  void OnCreate() override;
  void OnDestroy() override;
  void OnShow() override;
  void OnHide() override;
  void Layout() override;
  void Draw(Draw_context &context) override;

  // 0xE0 with 1 and 0.
  void RequestStatistics();
  void StopStatistics();
  // The command of every job button: the row's select message.
  int32_t OnButton(CPwWidget *sender);

  // The filled length of a one-count bar of the span, and of each part of
  // a two-count bar (counts below 0 fill nothing).
  static float One_Count_Fraction(float count);
  static float Two_Count_Fraction(float count);
  // The row's message for a button id 1 to 5; 0 for any other id.
  static uint8_t Row_Message(int32_t buttonId);

  CCustomButton *Button(int32_t row) const;

 protected:
  ~CEconomicStatsWnd() override;

 private:
  struct Row_Rect {
    float left, top, right, bottom;
  };
  void Send(uint8_t type, int32_t statisticsBit) const;
  void Draw_Row(Draw_context &context, int32_t row, const float (&values)[7]) const;

  std::array<Sprite *, 4> textures{};
  std::array<CCustomButton *, ROW_COUNT> buttons{};
  // Each row's numbers, written at every drawing.
  std::array<CPwLabel *, ROW_COUNT> counts{};
  std::unique_ptr<TPwCommand<CEconomicStatsWnd>> command;
  std::array<Row_Rect, ROW_COUNT> rows{};
};
