#pragma once

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwWidget.h"
#include "PelmWindows/TPwCommand.h"
#include "core/Safe_Referencer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CBuildingSelectionWnd;
class CCharacterSpawnWnd;
class CEconomicStatsWnd;
class CCommandButton;
class CFormationSelectionWnd;
class Client;
class Client_Side_Object;
class Command_Blueprint;
class Panel_Model_View;
class Renderable;
class Rotating_renderable;
class Sound_Handle;

// The command panel along the bottom of the game screen: up to six buttons
// for the commands the selection offers, the spawn command button of a
// selected building, the four minimap mode buttons and the pop-up panels
// the commands call up (spawn and research, formations). The game window
// rebuilds it loudly when the selection changes and quietly every frame,
// so a button never outlives the conditions it was drawn from.
class CGameInterface : public CPwWidget, public Safe_Referencer {
 public:
  static constexpr int32_t MAX_COMMAND_BUTTONS = 6;

  // Minimap display flags the mode buttons switch.
  static constexpr uint32_t MINIMAP_ECONOMIC = 1;
  static constexpr uint32_t MINIMAP_MILITARY = 2;
  static constexpr uint32_t MINIMAP_RESOURCES = 4;

  // Tags of the mode buttons.
  static constexpr int32_t MILITARY_MODE = 1;
  static constexpr int32_t ECONOMIC_MODE = 2;
  static constexpr int32_t RESOURCES_MODE = 3;
  static constexpr int32_t STATISTICS_MODE = 4;

  // A latching button that shows only its pressed image, only while
  // pressed. It reports its click on the press; the release goes on to the
  // game window, so that the world does not miss it.
  class CCustomButton : public CPwPushButton {
   public:
    void Draw(Draw_context &context) override;
    void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
    void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;

   protected:
    ~CCustomButton() override = default;
  };

  // The command a selected building gives the units it spawns; shown only.
  class CSpawnCommandButton : public CPwButton {
   public:
    void SetCommand(const Command_Blueprint *newCommand) { command = newCommand; }
    const Command_Blueprint *GetCommand() const { return command; }

   protected:
    ~CSpawnCommandButton() override = default;

   private:
    const Command_Blueprint *command = nullptr;
  };

  CGameInterface();

  // Builds the mode buttons and the pop-up panels; once.
  void Create();
  bool IsCreated() const { return created; }

  // The buttons and panels for the object (null: the selection's primary
  // member). A quiet rebuild plays no sound; keep leaves the cursor
  // commands as they are.
  void RebuildCommands(Client_Side_Object *object, bool quiet, bool keep);
  // The per-frame quiet rebuild for the selection's first member.
  void RefreshCommands();
  // Null when six buttons exist already.
  CCommandButton *AddCommandButton(const Command_Blueprint &command, Client_Side_Object &object);
  void CreateSpawnCommandButton(Client_Side_Object &building);
  void SetSpawnCommand(const Command_Blueprint *command);
  void RemoveSpawnCommandButton();
  // Hides the spawn, building and formation panels; unless keep is set the
  // cursor commands go too.
  void HidePanels(bool keep);
  void ShowBuildingWindow();
  void Hide() { Show(false); }

  // The object whose commands and model the panel shows, and the one it
  // showed before the last change.
  void SetShownObject(Client_Side_Object *object);
  Client_Side_Object *GetShownObject() const { return shownObject; }
  Client_Side_Object *GetPreviousShownObject() const { return previousShownObject; }
  // The model of an object looked at; null clears it. variant: the player
  // whose colours it wears.
  void Show_Object_Model(Renderable *renderable, int32_t variant);
  void ShowObjectPreview(Client_Side_Object &object);
  const Renderable *Shown_Model() const { return shownModel; }
  int32_t Model_Variant() const { return modelVariant; }
  // The model turning in the panel's model view; null before Create.
  const Rotating_renderable *Turning_Model() const { return turningModel.get(); }
  const Panel_Model_View *Model_View() const { return modelView.get(); }
  // Once a frame: the model view is drawn while the panel shows, has a model
  // and no window covers it.
  void Update_Model_View();

  // Per-frame updates, in the game window's order.
  void UpdateBuildingWindow();
  void UpdateSpawnWindow();
  void UpdateFormationWindow();
  bool IsOverBuildingWindow(float x, float y) const;
  bool IsOverSpawnWindow(float x, float y) const;

  // Set by a command button for the length of its click.
  void SetClickFlags(bool left, bool right) {
    leftClick = left;
    rightClick = right;
  }
  bool IsLeftClick() const { return leftClick; }
  bool IsRightClick() const { return rightClick; }
  // A loud rebuild plays its sound only while this is set.
  void SetRebuildSound(bool on) { rebuildSound = on; }
  bool GetRebuildSound() const { return rebuildSound; }
  // Loud rebuilds that played a sound, for those who listen.
  int32_t Sounds_Played() const { return soundsPlayed; }

  // The commands a click in the world may give for the selection, in the
  // order offered, "Move" last.
  const std::vector<const Command_Blueprint *> &Cursor_Commands() const { return cursorCommands; }
  // The minimap layers the mode buttons ask for.
  uint32_t Minimap_Flags() const { return minimapFlags; }

  int32_t GetCommandButtonCount() const { return buttonCount; }
  CCommandButton *GetCommandButton(int32_t index) const;
  CSpawnCommandButton *GetSpawnCommandButton() const { return spawnCommandButton; }
  CCharacterSpawnWnd *GetSpawnWindow() const { return spawnWindow; }
  CEconomicStatsWnd *GetStatisticsWindow() const { return statsWindow; }
  // The statistics mode button: shows the economic statistics window and
  // presses the button, or hides it and releases the button.
  void Toggle_Statistics_Window();
  CBuildingSelectionWnd *GetBuildingWindow() const { return buildingWindow; }
  CFormationSelectionWnd *GetFormationWindow() const { return formationWindow; }
  CCustomButton *GetModeButton(int32_t tag) const;
  int32_t OnMinimapModeButton(CPwWidget *sender);

  // Only drawing: the panel's own area lets the mouse through to its
  // children and the game window.
  bool Accepts(int32_t kind) const override { return kind == KIND_DRAW; }
  void OnDestroy() override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

 protected:
  ~CGameInterface() override;

 private:
  struct Rebuild;

  void Create_Mode_Buttons();
  void Create_Panels();
  void Destroy_Command_Buttons();
  void Walk_Member(Rebuild &rebuild, Client_Side_Object &member);
  void Offer_Command(Rebuild &rebuild, Client_Side_Object &member, const Command_Blueprint &command);
  void Offer_Spawn(Rebuild &rebuild, Client_Side_Object &member);
  void Play_Rebuild_Sound(Client_Side_Object &member, bool isBuilding);
  void Add_Cursor_Command(const Command_Blueprint &command);
  void Clear_Cursor_Commands();
  bool Holds_Button_For(const Command_Blueprint &command) const;
  void Hold(Client_Side_Object *&slot, Client_Side_Object *object, int32_t reason);

  bool created = false;
  bool leftClick = false;
  bool rightClick = false;
  bool rebuildSound = false;
  int32_t soundsPlayed = 0;
  CSpawnCommandButton *spawnCommandButton = nullptr;
  std::array<CCommandButton *, MAX_COMMAND_BUTTONS> commandButtons{};
  int32_t buttonCount = 0;
  CFormationSelectionWnd *formationWindow = nullptr;
  Sound_Handle *clickSound = nullptr;
  // Where a building's finished look is put together before the turning
  // model takes it; never in a scene.
  std::unique_ptr<Renderable> modelHolder;
  Renderable *shownModel = nullptr;
  int32_t modelVariant = 0;
  std::unique_ptr<Panel_Model_View> modelView;
  std::unique_ptr<Rotating_renderable> turningModel;
  CCharacterSpawnWnd *spawnWindow = nullptr;
  CEconomicStatsWnd *statsWindow = nullptr;
  CBuildingSelectionWnd *buildingWindow = nullptr;
  Client_Side_Object *shownObject = nullptr;
  Client_Side_Object *previousShownObject = nullptr;
  CCustomButton *statisticsButton = nullptr;
  CCustomButton *economicButton = nullptr;
  CCustomButton *militaryButton = nullptr;
  CCustomButton *resourcesButton = nullptr;
  std::unique_ptr<TPwCommand<CGameInterface>> modeCommand;
  std::vector<const Command_Blueprint *> cursorCommands;
  uint32_t minimapFlags = MINIMAP_ECONOMIC | MINIMAP_MILITARY | MINIMAP_RESOURCES;
};
