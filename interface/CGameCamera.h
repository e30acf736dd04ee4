#pragma once

#include "v/Structures/Cinematographer.h"

#include <cstdint>

// The camera of the game view. Besides flying by the player's input it
// carries one rectangle of the screen that the game window hands over each
// frame and the view takes exactly once, to pick the objects inside it.
class CGameCamera : public Cinematographer {
 public:
  // Kinds of rectangle.
  static constexpr int32_t SELECTION_BOX = 0;
  static constexpr int32_t WHOLE_SCREEN = 1;
  static constexpr int32_t AROUND_CURSOR = 2;

  CGameCamera(const Engine_options &options, Scene_manager *scene);

  // Fractions of the screen, in any corner order; clamped to the screen.
  // A rectangle without area leaves nothing pending.
  void Set_View_Rectangle(const float (&rectangle)[4], int32_t kind);
  // 0 when nothing is pending, else 1 (2 for AROUND_CURSOR) with the
  // rectangle (left, top, right, bottom) written out.
  int32_t Take_View_Rectangle(float (&rectangle)[4]);
  bool Is_Rectangle_Taken() const { return rectTaken != 0; }
  bool Is_Rectangle_Pending() const { return rectPending != 0; }

 protected:
  // The view picks inside the rectangle once: a volume for boxes and the
  // whole screen, a precise pick around the cursor.
  uint32_t pick_request(float (&rectangle)[4]) override { return static_cast<uint32_t>(Take_View_Rectangle(rectangle)); }
  // The pitch settles back only while the player's keys go to the game.
  bool Keyboard_Focus_On_Game() const override;

 private:
  float viewRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t rectPending = 0;
  int32_t rectKind = 0;
  int32_t rectTaken = 0;
};
