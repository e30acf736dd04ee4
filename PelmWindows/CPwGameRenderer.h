#pragma once

#include "PelmWindows/CPwRenderer.h"

class Game_interface;

namespace platform {
class Window;
}

// The toolkit's renderer on the game's engine facade (borrowed). With the
// platform window (borrowed, may be null) the cursor is read from the
// window at the moment of asking, so each message of a pass, synthetic ones
// included, sees the position it was sent with; without it the facade's
// position of the last frame is used.
class CPwGameRenderer : public CPwRenderer {
 public:
  CPwGameRenderer(Game_interface &facade, platform::Window *window);

  int32_t Screen_Width() const override;
  int32_t Screen_Height() const override;
  void Render_Frame(uint32_t time) override;
  bool Get_Cursor_Position(float &x, float &y) const override;
  Sprite *Get_Cursor_Sprite() const override;
  void Set_Cursor_Sprite(Sprite *sprite) override;
  Sprite *Load_Sprite(const std::string &fileName) override;
  void Free_Sprite(Sprite *&sprite) override;
  Font_reference *Load_Font(const std::string &fontName) override;
  std::unique_ptr<View> Create_View(Draw_context::Callback callback, void *argument, bool overlay) override;
  void Handle_Window_Message(const platform::Window_Message &message) override;

 private:
  Game_interface &facade;
  platform::Window *window;
};
