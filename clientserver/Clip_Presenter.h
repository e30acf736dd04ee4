#pragma once

#include <cstdint>

// What the client drives of the clip viewer, which the game window makes:
// the client decides when a clip opens and closes and tells the server; the
// presenter shows it and hides the game screen meanwhile.
class Clip_Presenter {
 public:
  // Makes and shows the viewer of the clip with that id, hiding the game's
  // views, the minimap and the pop-up windows. False when no clip has the id.
  virtual bool Open(int32_t clipId) = 0;
  // The viewer's per-frame step; false once the player has ended the clip.
  virtual bool Update() = 0;
  // Destroys the viewer and shows the views and the pop-up windows again;
  // the keyboard focus goes back to the game window.
  virtual void Close() = 0;
  virtual bool Is_Open() const = 0;
  // The clip clock's milliseconds, advanced once per call; what the
  // application's time is while a viewer exists.
  virtual uint32_t Clip_Time() = 0;

 protected:
  ~Clip_Presenter() = default;
};
