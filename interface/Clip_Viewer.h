#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "clientserver/Time_Manager.h"
#include "v/Structures/Camera_clock.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPwBitmap;
class CPwButton;
class CPwLabel;
class CPwTextBlock;
class Camera_path;
class Camera_path_player;
class Clip_3D_Blueprint;
class Clip_viewer_renderable;
class Game_interface;
class Game_view;
class Scene_manager;
class Screen_rect;
struct Animation_resource;
struct Sprite;

// The full-screen window in which a briefing clip plays over the game: the
// clip's model filmed along its camera path on the clip's own clock, its
// title, its scrollable text, its pictures at their times, and the Skip and
// Repeat buttons. Enter, Escape, Space and Skip end it; the client learns
// so from Update.
class Clip_Viewer : public CPwWindow {
 public:
  // Pixels: the buttons' and the text's places from the window's edges.
  static constexpr float SCROLL_REPEAT_S = 0.07f;
  static constexpr uint32_t GOLD = 0xFFB3A75Bu;

  // clip is borrowed and must outlive the viewer; facade may be null (no
  // 3D scene, everything else plays).
  Clip_Viewer(const Clip_3D_Blueprint &clip, Game_interface *facade);

  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  void OnShow() override;
  void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;

  // The per-frame step; false once the clip has ended.
  bool Update();
  // The clip clock's milliseconds, advanced once per call.
  uint32_t Get_Clip_Time();

  int32_t Skip(CPwWidget *sender);
  int32_t Repeat(CPwWidget *sender);
  int32_t Scroll_Up(CPwWidget *sender);
  int32_t Scroll_Down(CPwWidget *sender);

  bool Is_Finished() const { return finished; }
  const Clip_3D_Blueprint &Clip() const { return clip; }
  const Time_Manager &Clip_Clock() const { return clipClock; }
  // For tools and tests that run the clip without a real clock.
  Time_Manager &Clip_Clock() { return clipClock; }
  CPwButton *Skip_Button() const { return skipButton; }
  CPwButton *Repeat_Button() const { return repeatButton; }
  CPwButton *Up_Button() const { return upButton; }
  CPwButton *Down_Button() const { return downButton; }
  CPwLabel *Title_Label() const { return titleLabel; }
  CPwTextBlock *Text_Block() const { return textBlock; }
  size_t Displayed_Sprite_Count() const { return displayed.size(); }
  const Camera_path *Path() const { return cameraPath.get(); }

 protected:
  ~Clip_Viewer() override;

 private:
  struct Displayed_Sprite {
    float end;
    CPwBitmap *picture;
  };

  void Create_Controls();
  void Create_Scene();
  void Preload_Sprites();
  void Restart();
  void Update_Scroll_Buttons();
  void Show_Due_Sprites(float previous, float now);
  void Drop_Ended_Sprites(float now);
  void Destroy_Displayed_Sprites();
  void Start_Sound();
  void Update_Music();

  bool finished = false;
  const Clip_3D_Blueprint &clip;
  Game_interface *facade;
  std::unique_ptr<Scene_manager> scene;
  std::unique_ptr<Screen_rect> screenRect;
  std::unique_ptr<Camera_path> cameraPath;
  std::unique_ptr<Camera_path_player> camera;
  std::unique_ptr<Game_view> view;
  Animation_resource *animation = nullptr;
  std::unique_ptr<Clip_viewer_renderable> renderable;
  bool restartRequested = false;
  // The game's music volume when the clip began, given back when it closes.
  int32_t savedMusicVolume = 0;
  bool musicVolumeSaved = false;
  Time_Manager clipClock;
  Camera_clock_of<Time_Manager> cameraClock{clipClock};
  float lastClipTime = 0.0f;
  std::vector<Displayed_Sprite> displayed;
  std::vector<Sprite *> preloaded;
  CPwLabel *titleLabel = nullptr;
  CPwTextBlock *textBlock = nullptr;
  CPwButton *upButton = nullptr;
  std::unique_ptr<TPwCommand<Clip_Viewer>> upCommand;
  float lastUpScroll = 0.0f;
  CPwButton *downButton = nullptr;
  std::unique_ptr<TPwCommand<Clip_Viewer>> downCommand;
  float lastDownScroll = 0.0f;
  CPwButton *skipButton = nullptr;
  std::unique_ptr<TPwCommand<Clip_Viewer>> skipCommand;
  CPwButton *repeatButton = nullptr;
  std::unique_ptr<TPwCommand<Clip_Viewer>> repeatCommand;
};
