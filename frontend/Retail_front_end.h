#pragma once

#include "frontend/Retail_window.h"

#include <memory>
#include <vector>

class CPwLabel;
class Flag_effect;
class CQvRegistryObj;
class CRetailProfileSelection;
class CUserProfileManager;
class Game_interface;
class Retail_main_menu;

// The full-screen root of the front end: the stack of open menus (only the
// top one is shown), the waving flag over the flag background while the
// front end is shown, and the program's version in the bottom-right
// corner. It opens on the profile selection over the main menu.
class Retail_front_end : public Retail_window {
 public:
  // The flag's cloth, in vertices a side.
  static constexpr uint32_t FLAG_SIDE = 50;

  // engine: draws the flag (borrowed, outlives the front end); null: the
  // flag background shows alone. settings and profiles (borrowed) are the
  // profile screen's; null: the process's own.
  explicit Retail_front_end(Game_interface *engine = nullptr, CQvRegistryObj *settings = nullptr,
                            CUserProfileManager *profiles = nullptr);

  void OnCreate() override;
  void OnDestroy() override;
  // The flag; the menus and labels are drawn by the widget tree.
  void Draw(Draw_context &context) override;
  void OnShown() override;
  void OnHidden() override;

  const std::vector<CPwWindow *> &Get_Menu_Stack() const { return menuStack; }
  // Null when the front end draws without the engine.
  Game_interface *Get_Engine() const { return engine; }
  Retail_main_menu *Get_Main_Menu() const { return mainMenu; }
  CRetailProfileSelection *Get_Profile_Selection() const { return profileSelection; }
  CPwLabel *Get_Version_Label() const { return versionLabel; }
  bool Has_Flag() const { return flag != nullptr; }
  // The settings and profiles the front end's screens use: those handed to
  // it, else the process's own (profiles may then be null).
  CQvRegistryObj &Get_Settings() const;
  CUserProfileManager *Get_Profiles() const;

 protected:
  ~Retail_front_end() override;

 private:
  friend void front_end_push_menu(Retail_front_end &frontEnd, CPwWindow *menu);
  friend void front_end_pop_menu(Retail_front_end &frontEnd);

  Game_interface *engine;
  CQvRegistryObj *settings;
  CUserProfileManager *profiles;
  std::vector<CPwWindow *> menuStack;
  std::unique_ptr<Flag_effect> flag;
  Retail_main_menu *mainMenu = nullptr;
  CRetailProfileSelection *profileSelection = nullptr;
  CPwLabel *versionLabel = nullptr;
};

// Hides the top menu, if any, and shows the new one over it.
void front_end_push_menu(Retail_front_end &frontEnd, CPwWindow *menu);
// Hides and removes the top menu and shows the one below. Nothing on an
// empty stack.
void front_end_pop_menu(Retail_front_end &frontEnd);
