#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "gameset/CGameTextWindowBlueprint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CPwButton;
class Sound_Handle;
struct Sound_Source_Link;

// A scripted message box on the game screen: the pages of a text-window
// blueprint, laid out in lines to the window's width, and its buttons,
// which turn pages, close the window or have the server run the button's
// sequence for this player. The window sizes itself at its first drawing.
class CGameTextWindow : public CPwWindow {
 public:
  static constexpr int32_t MARGIN = 6;
  static constexpr int32_t DEFAULT_TEXT_WIDTH = 610;
  // Room kept beside the text for the frame's ornament.
  static constexpr int32_t FRAME_ALLOWANCE = 60;
  // Below the buttons.
  static constexpr int32_t BOTTOM_ALLOWANCE = 30;
  // The window's bottom edge, as a fraction of the screen height.
  static constexpr float BOTTOM_FRACTION = 0.7916667f;
  static constexpr uint8_t MESSAGE_BUTTON_PRESSED = 218;
  static constexpr const char *FONT = "Fonts\\Morpheus\\15\\Morpheus - 15";
  static constexpr const char *TEXT_FONT = "FONTS\\Text_Box\\15\\Text Box - 15";
  static constexpr uint32_t CRITICAL_DECISION_ARGB = 0xC2D75F09u;

  enum Alignment : int32_t { LEFT = 0, CENTRE = 1, RIGHT = 2 };
  struct Line {
    std::wstring text;
    int32_t alignment = LEFT;
    bool operator==(const Line &) const = default;
  };
  struct Page {
    std::string textKey;
    // With its escape codes.
    std::wstring text;
    std::string soundFile;
    std::vector<Line> lines;
  };
  // A line's width in pixels in the window's font.
  using Measure = std::function<int32_t(const std::wstring &)>;

  explicit CGameTextWindow(const CGameTextWindowBlueprint &blueprint);

  // The caption is the string-table text of the button's key.
  void Add_Button(const CGameTextWindowBlueprint::Button &button);
  // The first page added is the one shown.
  void Add_Page(const std::string &textKey, const std::wstring &text, const std::string &soundFile);
  // Splits a page's text into lines at "\n", takes "\c", "\l" and "\r" as
  // the alignment of the lines that follow and "\\" as a backslash, and
  // wraps at spaces to maximumWidth. A word wider than that stays whole,
  // after an empty line. Other escapes are dropped (and logged).
  static std::vector<Line> Layout_Page(const std::wstring &text, int32_t maximumWidth, const Measure &measure);
  void Layout_Text(int32_t maximumWidth, const Measure &measure);
  // Height from the tallest page and the buttons; centred across, its
  // bottom at BOTTOM_FRACTION of the screen. Edges in pixels.
  void Size_Window(int32_t lineHeight, int32_t screenWidth, int32_t screenHeight);

  // A button of this window pressed: the reply when its sequence has
  // actions, then its window action. Answers 1 (handled).
  int32_t OnButtonClick(CPwWidget *sender);
  // Presses the window's close button (the only button, or the first that
  // closes); the window goes in any case.
  void Dismiss();
  // The page of that text key is shown; false when there is none.
  bool Restore_Page(const std::string &textKey);

  const CGameTextWindowBlueprint &Blueprint() const { return blueprint; }
  const std::vector<Page> &Pages() const { return pages; }
  size_t Current_Page() const { return currentPage; }
  const std::vector<CPwButton *> &Buttons() const { return buttons; }
  bool Is_Laid_Out() const { return laidOut; }
  // Called as the window goes (null: nobody is told).
  void Set_On_Destroy(std::function<void(CGameTextWindow &)> handler) { onDestroy = std::move(handler); }

  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  // The window stays where it placed itself.
  void OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags) override;

 protected:
  ~CGameTextWindow() override;
  // Tells the server which button of the blueprint was pressed.
  virtual void Send_Reply(int32_t buttonIndex);
  // The page's sound starts or stops.
  virtual void Play_Page_Sound(size_t page, bool on);

 private:
  void Turn_To(size_t page);
  // False for a page-turning action that cannot turn from the current page.
  bool Turns_Page(int32_t windowAction) const;
  void Show_Page_Buttons();
  void Draw_Lines(Draw_context &context);

  const CGameTextWindowBlueprint &blueprint;
  std::vector<CPwButton *> buttons;
  // The blueprint's button of each entry of buttons.
  std::vector<const CGameTextWindowBlueprint::Button *> buttonRecords;
  std::unique_ptr<TPwCommand<CGameTextWindow>> command;
  std::vector<Page> pages;
  size_t currentPage = 0;
  int32_t lineHeight = 0;
  int32_t textWidth = DEFAULT_TEXT_WIDTH;
  int32_t buttonExtent = 0;
  bool laidOut = false;
  bool criticalDecision = false;
  bool drawnOnce = false;
  bool soundStarted = false;
  std::function<void(CGameTextWindow &)> onDestroy;
  // Per page: its sound (null: none) and the voice playing it.
  std::vector<Sound_Handle *> pageSounds;
  std::vector<std::unique_ptr<Sound_Source_Link>> pageVoices;
};
