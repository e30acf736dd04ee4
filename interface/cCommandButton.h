#pragma once

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwProgressBar.h"
#include "core/Safe_Referencer.h"

#include <cstdint>
#include <string>

class Client_Side_Object;
class Command_Blueprint;

// One command of the game set offered by one object. A click arms the
// command in the game window (it then waits for a target), selects it at
// once or opens the building panel; the game window sends what follows.
// The button is enabled exactly when its command is not impossible.
class CCommandButton : public CPwButton, public Safe_Referencer {
 public:
  CCommandButton() = default;

  // The command's look for the object it is offered by: its state (0
  // impossible, 1 wait, 2 warning, 3 available), three images and tooltip.
  struct Look {
    int32_t state = 0;
    std::string normal;
    std::string highlighted;
    std::string depressed;
    std::wstring tooltip;
  };
  static Look Look_Of(const Command_Blueprint &command, Client_Side_Object &object);
  // Images, enabled flag and tooltip from the look: the button is enabled
  // exactly when the state is not 0.
  void Apply_Look(const Look &look);

  void SetCommand(const Command_Blueprint *newCommand) { command = newCommand; }
  const Command_Blueprint *GetCommand() const { return command; }
  // The object whose conditions the command is offered under; held through
  // a safe reference, so a dead object leaves the button without one.
  void SetObject(Client_Side_Object *newObject);
  Client_Side_Object *GetObject() const { return object; }

  // A release on an enabled button: (true, false) for the left button,
  // (false, true) for the right one.
  virtual void OnClick(bool left, bool right);

  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;

  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

 protected:
  ~CCommandButton() override;

  // The image drawing and the count in the corner, without the skin's
  // button under them.
  void Draw_Face(Draw_context &context, bool pressedLook);

 private:
  const Command_Blueprint *command = nullptr;
  Client_Side_Object *object = nullptr;
};

// A command button of the spawn and research panel: a bar along its top
// shows the progress of the order being carried out, the caption the
// number of such orders queued, and a right click cancels.
class CCommandProgressButton : public CCommandButton {
 public:
  // Widget tags.
  static constexpr int32_t RESEARCH = 0;
  static constexpr int32_t CHARACTER_SPAWN = 1;

  // The bar the button draws itself as a shaded bar.
  class CCustomProgressBar : public CPwProgressBar {
   public:
    void Draw(Draw_context &) override {}

   protected:
    ~CCustomProgressBar() override = default;
  };

  CCommandProgressButton() = default;

  // 0 clears the caption; asking again for the count shown changes nothing.
  void SetCount(int32_t n);
  int32_t GetShownCount() const { return shownCount; }
  void ShowProgress(bool flag);
  bool IsProgressShown() const { return progressShown; }
  CCustomProgressBar *GetProgressBar() const { return bar; }

  void OnClick(bool left, bool right) override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnShow() override;
  void Draw(Draw_context &context) override;

 protected:
  ~CCommandProgressButton() override = default;

 private:
  CCustomProgressBar *bar = nullptr;
  int32_t count = 0;
  int32_t shownCount = 0;
  bool progressShown = false;
};
