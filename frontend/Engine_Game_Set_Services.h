#pragma once

#include "gameset/Game_Set_Services.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Mesh_cache.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPwLabel;
class CPwProgressBar;
class CPwWidget;
class Game_interface;
class Load_Progress_Network;

// What the application gives a game set while it loads: its models come
// from the engine's caches, which this object owns, and its progress keeps
// the screen alive through the redraw it is given, with frames more than
// 800 ms apart. A load on this machine alone shows each pass's caption and
// a bar at the foot of the screen; a load for a network game sends the pass
// and its percentage to the other machines instead. Sounds come from the installed sound manager, and load as
// missing when there is none. Models
// that fail to load are remembered with their reason, so that a check of
// the content can name them.
class Engine_Game_Set_Services : public Game_Set_Services {
 public:
  struct Failed_load {
    std::string path;
    std::string reason;
  };

  // The attachment tag keys are registered first, so that they keep their
  // fixed numbers.
  Engine_Game_Set_Services(bool highQualityAnimations, uint32_t textureSizeClass);
  // Uninstalls, when still installed, and installs again the services it
  // stood in for; the game set must have been unloaded before.
  ~Engine_Game_Set_Services() override;
  Engine_Game_Set_Services(const Engine_Game_Set_Services &) = delete;
  Engine_Game_Set_Services &operator=(const Engine_Game_Set_Services &) = delete;

  // Becomes the game sets' services and the reader of model extents.
  void Install();

  static constexpr uint32_t REDRAW_INTERVAL_MS = 800;

  // The application's immediate redraw; none draws nothing.
  void Set_Redraw(std::function<void()> redraw) { redrawNow = std::move(redraw); }
  // Makes the progress bar and its caption as hidden children of parent (the
  // application; borrowed); null destroys them, which must happen before the
  // parent goes.
  void Set_Progress_Parent(CPwWidget *parent);
  // The network game a load belongs to (borrowed), or null for a load on
  // this machine alone. Set before the load and cleared after it.
  void Set_Load_Network(Load_Progress_Network *session) { network = session; }
  const CPwProgressBar *Progress_Bar() const { return bar; }
  const CPwLabel *Progress_Label() const { return label; }
  // position out of range as a whole percentage, rounded down; 0 for an
  // empty range.
  static int32_t Progress_Percentage(uint32_t position, uint32_t range);

  // A pass starts with a frame; progress within it draws when the interval
  // has passed since the last one, or goes to the network game.
  void Begin_Pass(int32_t pass, const char *labelKey, uint32_t range) override;
  void Report_Progress(int32_t pass, uint32_t position, uint32_t range) override;
  void End_Progress() override;
  Animation_resource *Load_Animation(const std::string &path, const std::string &textureFolder) override;
  void Release_Animation(Animation_resource *animation) override;
  Animation_resource *Combine_Animations(Animation_resource *first, Animation_resource *second) override;
  Sound_Handle *Get_Sound_Handle(const std::string &path) override;
  void Release_Sound(Sound_Handle *sound) override;
  void Set_Sound_Placement(Sound_Handle &sound, const Sound_Placement &placement) override;
  uint32_t Attachment_Tag_Id(const std::string &name) override;
  // Through the engine facade's sprite cache; none without a facade.
  Sprite *Load_Sprite(const std::string &fileName) override;
  void Free_Sprite(Sprite *sprite) override;

  // The facade whose display loads interface sprites; borrowed. Models
  // loaded from then on get its particle systems and trails on their "PS_"
  // points, and its "Mesh" particle systems take their meshes from here.
  void Set_Game_Interface(Game_interface *facade);

  // Borrowed from the display, where models are drawn; see Mesh_cache.
  void Set_Material_Cache(Material_cache *cache) { meshes.Set_Material_Cache(cache); }

  const std::vector<Failed_load> &Failed_Loads() const { return failedLoads; }
  Animation_cache &Animations() { return animations; }

 private:
  Mesh_cache meshes;
  Animation_cache animations;
  const uint32_t textureSizeClass;
  bool installed = false;
  // Borrowed: what was installed before this.
  Game_Set_Services *previous = nullptr;
  bool (*previousExtents)(const Animation_resource *, float &, float &) = nullptr;
  std::function<void()> redrawNow;
  Game_interface *gameInterface = nullptr;
  uint32_t lastRedraw = 0;
  // Owned widgets, children of the progress parent.
  CPwProgressBar *bar = nullptr;
  CPwLabel *label = nullptr;
  Load_Progress_Network *network = nullptr;
  std::vector<Failed_load> failedLoads;
};
