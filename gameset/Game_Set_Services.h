#pragma once

#include <cstdint>
#include <string>

class Animation_resource;
class Sound_Handle;
struct Sound_Placement;
struct Sprite;

// What loading a game set needs of the subsystems built on it: the engine's
// animation cache, the sound manager and the screen or the network that shows
// loading progress. The application installs its implementation before the
// first load (Game_Set::Set_Services). Without one, animations and sounds
// load as missing, which a game set copes with, and no progress is shown.
class Game_Set_Services {
 public:
  virtual ~Game_Set_Services() = default;

  // A loading pass (1, 2 or 3) begins; labelKey is the string-table key of
  // its caption. Progress is position out of range; the implementation
  // decides how often it redraws or sends it to the network.
  virtual void Begin_Pass(int32_t pass, const char *labelKey, uint32_t range) = 0;
  virtual void Report_Progress(int32_t pass, uint32_t position, uint32_t range) = 0;
  virtual void End_Progress() = 0;

  // Null when the animation does not load. Handles are reference-counted:
  // each one returned is released once.
  virtual Animation_resource *Load_Animation(const std::string &path, const std::string &textureFolder) = 0;
  virtual void Release_Animation(Animation_resource *animation) = 0;
  // A handle that plays both together; the two handles given are released.
  virtual Animation_resource *Combine_Animations(Animation_resource *first, Animation_resource *second) = 0;

  // Null when sound is off or the file is missing; released once each.
  virtual Sound_Handle *Get_Sound_Handle(const std::string &path) = 0;
  virtual void Release_Sound(Sound_Handle *sound) = 0;
  // Gives the handle the 3D placement of a SOUND definition that names its
  // file; the last definition resolved wins. Without a sound system there
  // is nothing to place.
  virtual void Set_Sound_Placement(Sound_Handle &, const Sound_Placement &) {}

  // The engine's number for an attachment point tag.
  virtual uint32_t Attachment_Tag_Id(const std::string &name) = 0;

  // Interface bitmaps and cursors from the display's sprite cache, one more
  // reference on each call. Without a display nothing loads (null), and a
  // game set keeps the file names only.
  virtual Sprite *Load_Sprite(const std::string &) { return nullptr; }
  // Gives back one reference of a sprite that Load_Sprite answered.
  virtual void Free_Sprite(Sprite *) {}
};
