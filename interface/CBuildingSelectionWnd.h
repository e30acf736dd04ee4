#pragma once

#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "interface/cCommandButton.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bitmap;
class Client_Side_Object;
struct Sprite;

// The construction menu of a selected builder: three tabs (military,
// alignment and economic buildings) over a grid two buttons wide of the
// buildings the builder can build and whose construction command shows
// now. A build button arms its command and starts the building's placement
// preview. The command panel owns the window and shows it for a builder;
// the tab chosen outlives hiding.
class CBuildingSelectionWnd : public CPwWindow {
 public:
  // Tags of the tabs, as the buildings' display categories name them.
  static constexpr int32_t MILITARY_TAB = 1;
  static constexpr int32_t ALIGNMENT_TAB = 2;
  static constexpr int32_t ECONOMIC_TAB = 3;
  // Update refreshes the buttons at most this often.
  static constexpr uint32_t UPDATE_INTERVAL_MS = 500;

  // A build button: a command button whose clicks go to the window's build
  // handler, remembering the command's state at the last rebuild.
  class CBuildButton : public CCommandButton {
   public:
    // Before the first set-up.
    static constexpr int32_t NOT_SET_UP = 4;
    int32_t state = NOT_SET_UP;

    void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
    void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;

   protected:
    ~CBuildButton() override = default;
  };

  // A tab: reports its click on the left press and latches; drawn while
  // pressed, with the tab marker over it, and dimmed while disabled (no
  // building of its kind for the builder).
  class CCustomButton : public CPwPushButton {
   public:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
    void Draw(Draw_context &context) override;

   protected:
    ~CCustomButton() override = default;

   private:
    Sprite *marker = nullptr;
  };

  CBuildingSelectionWnd();

  // The tabs' click handler, and the way the window changes tabs: presses
  // the tab of the sender's tag alone, then rebuilds the grid.
  int32_t SelectTab(CPwWidget *tab);
  // The grid for the selection's first builder on the pressed tab.
  void RebuildButtons();
  // A build button's click: a command that is available or only warns is
  // armed and its building's preview starts.
  int32_t OnBuildButton(CPwWidget *sender);
  // Every frame from the command panel: the buttons follow their commands'
  // states for the selection's front member.
  void Update();
  // Whether the point (fractions of the screen) lies on an opaque pixel of
  // the tab picture.
  bool HitTest(float x, float y) const;

  CCustomButton *Military_Tab() const { return militaryTab; }
  CCustomButton *Alignment_Tab() const { return alignmentTab; }
  CCustomButton *Economic_Tab() const { return economicTab; }
  const std::vector<CBuildButton *> &Build_Buttons() const { return buildButtons; }

  bool Accepts(int32_t kind) const override { return kind == KIND_DRAW; }
  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;
  void Draw(Draw_context &context) override;
  void OnDestroy() override;

 protected:
  ~CBuildingSelectionWnd() override;

 private:
  void Set_Up_Tab(CCustomButton &tab, int32_t tag);
  CCustomButton *Pressed_Tab() const;
  CCustomButton *Tab_Of(int32_t tag) const;
  // The tab of a building's display category; 0 for none.
  static int32_t Tab_Tag_Of(int32_t category);
  bool Shows_Category(int32_t category) const;

  std::vector<CBuildButton *> buildButtons;
  Sprite *picture = nullptr;
  std::unique_ptr<Bitmap> hitTestBitmap;
  std::unique_ptr<TPwCommand<CBuildingSelectionWnd>> buildCommand;
  CCustomButton *currentTab = nullptr;
  uint32_t lastUpdate = 0;
  CCustomButton *alignmentTab = nullptr;
  CCustomButton *militaryTab = nullptr;
  CCustomButton *economicTab = nullptr;
  std::unique_ptr<TPwCommand<CBuildingSelectionWnd>> tabCommand;
};
