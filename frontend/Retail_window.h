#pragma once

#include "frontend/Retail_fonts.h"

#include "PelmWindows/CPwWindow.h"

class CPwSkin;

// A window of the front end: no title bar, no close button, not movable,
// drawn with the game's skin. Derived screens hear of being shown and
// hidden through OnShown and OnHidden.
class Retail_window : public CPwWindow, public Retail_fonts {
 public:
  Retail_window();

  // The frame, then the client area.
  void Draw(Draw_context &context) override;
  void OnShow() override;
  void OnHide() override;

  virtual void OnShown();
  virtual void OnHidden();
  // The game skin's window frame, whatever skin the window holds.
  virtual void DrawFrame(Draw_context &context);

  // The game's skin (registered on first use); never null.
  static CPwSkin *Get_Game_Skin();

 protected:
  ~Retail_window() override = default;
};
