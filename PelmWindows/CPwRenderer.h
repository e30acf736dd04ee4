#pragma once

#include "v/Structures/Draw_context.h"

#include <cstdint>
#include <memory>
#include <string>

struct Font_reference;
struct Sprite;

namespace platform {
struct Window_Message;
}

// What the toolkit asks of the engine facade: the screen size, one frame
// per loop pass, the cursor, sprites, fonts and the views its drawing runs
// in. The game's is CPwGameRenderer over Game_interface; tests fake it.
class CPwRenderer {
 public:
  // A view of the engine frame whose callback runs once per frame; it
  // leaves the frame when deleted.
  class View {
   public:
    virtual ~View() = default;
    // Drawn after every ordinary view made so far.
    virtual void Raise() {}
  };

  virtual ~CPwRenderer() = default;

  // The back buffer's size in whole pixels.
  virtual int32_t Screen_Width() const = 0;
  virtual int32_t Screen_Height() const = 0;
  virtual void Render_Frame(uint32_t time) = 0;
  // Client pixels; false when the cursor is outside the window, in which
  // case the values may be left as they were.
  virtual bool Get_Cursor_Position(float &x, float &y) const = 0;
  virtual Sprite *Get_Cursor_Sprite() const = 0;
  virtual void Set_Cursor_Sprite(Sprite *sprite) = 0;
  // A counted sprite of the image file; null when it does not load. Each
  // one is freed with Free_Sprite, which clears the handle.
  virtual Sprite *Load_Sprite(const std::string &fileName) = 0;
  virtual void Free_Sprite(Sprite *&sprite) = 0;
  // The same font for the same name; null when it does not load.
  virtual Font_reference *Load_Font(const std::string &fontName) = 0;
  // overlay: drawn after every other view and before the cursor; else an
  // ordinary view. The view is enabled at once.
  virtual std::unique_ptr<View> Create_View(Draw_context::Callback callback, void *argument, bool overlay) = 0;
  // Each message the loops pump reaches the engine first (window size,
  // activation) and the widgets after.
  virtual void Handle_Window_Message(const platform::Window_Message &) {}
};
