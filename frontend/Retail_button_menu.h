#pragma once

#include "frontend/Retail_button_menu_item.h"
#include "frontend/Retail_menu.h"

#include <cstdint>
#include <string>
#include <vector>

class CPwLabel;
class Retail_button;

// A menu that is a title over a column of buttons, without a frame.
class Retail_button_menu : public Retail_menu {
 public:
  // The column, in pixels from the screen's centre: buttons 35 high, one
  // every 51, the last set 16 further apart.
  static constexpr int32_t FIRST_TOP = -121;
  static constexpr int32_t BUTTON_HEIGHT = 35;
  static constexpr int32_t BUTTON_PITCH = 51;
  static constexpr int32_t LAST_GAP = 16;
  static constexpr int32_t HALF_WIDTH = 141;

  explicit Retail_button_menu(Retail_front_end *frontEnd);

  void OnDestroy() override;
  // No frame: only the title and the buttons show.
  void Draw(Draw_context &context) override;

  // Makes the title and one button per item, in order.
  void Build(const std::wstring &title, const std::vector<Retail_button_menu_item> &items);

  CPwLabel *Get_Title_Label() const { return titleLabel; }
  const std::vector<Retail_button *> &Get_Buttons() const { return buttons; }

 protected:
  ~Retail_button_menu() override = default;

 private:
  CPwLabel *titleLabel = nullptr;
  std::vector<Retail_button *> buttons;
};
