/*
 * Passes the toolkit's requests for frames, sprites, fonts, views and window messages on to the
 * engine facade, and keeps no sizes or resources of its own. Only the cursor position has a second
 * source, the platform window.
 */
#include "PelmWindows/CPwGameRenderer.h"

#include "PelmWindows/CPwOverlayView.h"
#include "platform/Window.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

CPwGameRenderer::CPwGameRenderer(Game_interface &facade, platform::Window *const window)
    : facade(facade), window(window) {}

int32_t CPwGameRenderer::Screen_Width() const { return facade.Display_Width(); }

int32_t CPwGameRenderer::Screen_Height() const { return facade.Display_Height(); }

void CPwGameRenderer::Render_Frame(const uint32_t time) { facade.Render_Frame(time); }

bool CPwGameRenderer::Get_Cursor_Position(float &x, float &y) const {
  if (window == nullptr) {
    return facade.Get_Cursor_Position(x, y);
  }
  int32_t windowX = 0;
  int32_t windowY = 0;
  // When the window gives no position, x and y keep the caller's values.
  if (!window->Cursor_Position(windowX, windowY)) {
    return false;
  }
  x = static_cast<float>(windowX);
  y = static_cast<float>(windowY);
  // A position outside the display is still written to x and y; only the result tells. With a
  // width of 800, 799 is inside and 800 is not.
  return windowX >= 0 && windowY >= 0 && windowX < Screen_Width() && windowY < Screen_Height();
}

Sprite *CPwGameRenderer::Get_Cursor_Sprite() const { return facade.Get_Cursor_Sprite(); }

void CPwGameRenderer::Set_Cursor_Sprite(Sprite *const sprite) { facade.Set_Cursor_Sprite(sprite); }

Sprite *CPwGameRenderer::Load_Sprite(const std::string &fileName) { return facade.Load_Sprite(fileName, 1, 0, 0); }

void CPwGameRenderer::Free_Sprite(Sprite *&sprite) { facade.Free_Sprite(sprite); }

Font_reference *CPwGameRenderer::Load_Font(const std::string &fontName) {
  Display_system *const display = facade.Display();
  // Fonts are loaded through the display system, so while the facade has none the result is null.
  return display != nullptr ? display->Fonts().Load(fontName) : nullptr;
}

std::unique_ptr<CPwRenderer::View> CPwGameRenderer::Create_View(const Draw_context::Callback callback,
                                                                 void *const argument, const bool overlay) {
  // The caller owns the view, which draws through the same facade.
  return std::make_unique<CPwOverlayView>(facade, callback, argument, overlay);
}

void CPwGameRenderer::Handle_Window_Message(const platform::Window_Message &message) {
  facade.Handle_Window_Message(message);
}
