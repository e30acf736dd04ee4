#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Animation_resource;
class Draw_context;
class Engine_Game_Set_Services;
class Engine_options;
class Game_interface;
struct Sprite;

// The start-up pre-cache: the animations and sprites named by "Pre-cache
// Animations.txt" and "Pre-cache Sprites.txt" load behind the start-up
// picture with a progress bar, so that the first screens that use them do
// not wait. What loads stays held until Release, at shutdown.
//
// Each list's first line holds its count, each following line one name in
// double quotes; a missing list counts 0 and a list that ends early loads
// what it has.
class Startup_Precache {
 public:
  static constexpr const char *BACKDROP = "Interface\\Startup Screen.TGA";
  static constexpr const char *ANIMATIONS = "Pre-cache Animations.txt";
  static constexpr const char *SPRITES = "Pre-cache Sprites.txt";
  static constexpr const char *TEXTURE_FOLDER = "Quellvane Game Set\\Textures\\";
  // At most this long between two frames while loading.
  static constexpr uint32_t REDRAW_INTERVAL_MS = 800;

  // All three borrowed until Release.
  Startup_Precache(Game_interface &facade, const Engine_options &options, Engine_Game_Set_Services &services);
  ~Startup_Precache();
  Startup_Precache(const Startup_Precache &) = delete;
  Startup_Precache &operator=(const Startup_Precache &) = delete;

  // Draws the start-up picture and loads both lists.
  void Run();
  void Release();

  uint32_t Frames_Drawn() const { return framesDrawn; }
  bool Showed_Progress() const { return showedProgress; }
  size_t Animations_Held() const { return animations.size(); }
  size_t Sprites_Held() const { return sprites.size(); }

 private:
  Game_interface &facade;
  const Engine_options &options;
  Engine_Game_Set_Services &services;
  std::vector<Animation_resource *> animations;
  std::vector<Sprite *> sprites;
  uint32_t framesDrawn = 0;
  bool showedProgress = false;
};

// The render callback of the progress bar across the bottom of the view;
// progress points at a float from 0 to 1 (more counts as 1).
void Draw_Precache_Progress(Draw_context &context, void *progress);

// The quoted names of a list as its count line promises them; empty names
// are kept (they load nothing). False when the list cannot be opened.
bool Read_Precache_List(const std::wstring &name, std::vector<std::string> &names, uint32_t &count);
