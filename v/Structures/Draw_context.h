#pragma once

#include "core/Vec2.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>
#include <string_view>

class Display_system;
class Rasteriser_driver;
struct Draw_state;
struct Font_reference;
struct Line_layout;
struct Screen_rect;
struct Sprite;
struct Sprite_image;

// The pixel rectangle of a view as half width, half height, left and top.
struct Pixel_extent {
  float half_width = 0.0f;
  float half_height = 0.0f;
  float left = 0.0f;
  float top = 0.0f;
};

// What a view hands its owner once a frame, after its scene, to draw 2D text
// and shapes on top. Coordinates are pixels from the view's top left, y
// downward. The view, its text state and the display are valid only inside
// the callback.
class Draw_context {
 public:
  using Callback = void (*)(Draw_context &context, void *userData);
  // Texts longer than this are cut.
  static constexpr size_t MAX_TEXT = 1023;

  Draw_context(Callback callback, void *userData) : callback(callback), userData(userData) {}

  // Stores the frame's view (its rectangle and text state, both borrowed)
  // and display, calls the callback, then flushes the driver.
  void Run(uint32_t frameValue, const Screen_rect &viewRect, Draw_state &viewState, Display_system &display);

  void Set_Font(Font_reference *font);
  void Set_Text_Colour(Colour colour);
  // The formatted text with the view's font (nothing without one). Texts
  // from files or players go through Print_Plain_Text: they are never used
  // as a format.
  void Print_Text(int32_t x, int32_t y, const wchar_t *format, ...);
  void Print_Plain_Text(int32_t x, int32_t y, std::wstring_view text);
  // Width and height as fractions of the screen; 0 and 0 without a font.
  void Measure_Text(float &width, float &height, const wchar_t *format, ...);
  void Measure_Plain_Text(float &width, float &height, std::wstring_view text);
  // One line with the view's font as it is shown, in pixels, for drawing
  // glyph by glyph with Draw_Glyph in this frame; empty without a font.
  void Lay_Out_Plain_Line(std::wstring_view line, Line_layout &layout);

  void Draw_Line(float x, float y, float dx, float dy, Colour colour);
  void Draw_Line_Points(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour colour);
  void Frame_Rect(float x, float y, float w, float h, Colour colour);
  void Frame_Rect_Corners(float x0, float y0, float x1, float y1, Colour colour);
  void Frame_Rect_Offset(float x0, float y0, float x1, float y1, float dx, float dy, Colour colour);
  // Two shaded triangles sharing the diagonal from top right to bottom left.
  void Fill_Rect(float x0, float y0, float x1, float y1, Colour topLeft, Colour topRight, Colour bottomLeft,
                 Colour bottomRight);
  void Draw_Triangle(const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c, Colour colourA,
                     Colour colourB, Colour colourC);
  // An outline of 2 (8 + r / 20) straight segments.
  void Draw_Circle(float x, float y, float radius, Colour colour);
  // Nothing for no sprite; a null scale is 1 and 1.
  void Draw_Sprite(float x, float y, const Sprite *sprite, const Vec2<float> *scale);
  void Draw_Glyph(const Sprite_image &image, int32_t x, int32_t y, float scaleX, float scaleY, Colour colour);

  int32_t Pixel_Width() const;
  int32_t Pixel_Height() const;
  void Get_Pixel_Rect(int32_t &x, int32_t &y, int32_t &width, int32_t &height) const;
  Pixel_extent Get_Pixel_Extent() const;
  // Null outside Run or without a driver.
  Rasteriser_driver *Driver() const;
  uint32_t Frame_Value() const { return frameValue; }

 private:
  Callback callback;
  void *userData;
  const Screen_rect *view = nullptr;
  Draw_state *state = nullptr;
  Display_system *display = nullptr;
  uint32_t frameValue = 0;
};
