/*
 * Draws one line of text back from the label's right edge, measuring it afresh at each draw.
 */
#include "frontend/Retail_right_justified_label.h"

#include "PelmWindows/CPwApplication.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Draw_context.h"

void Retail_right_justified_label::Draw(Draw_context &context) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  const CPwApplication &application = CPwApplication::Instance();
  context.Set_Font(GetDrawingFont());
  context.Set_Text_Colour(Colour(TEXT_COLOUR));
  float width = 0.0f;
  float height = 0.0f;
  context.Measure_Plain_Text(width, height, text);
  // Measured sizes are fractions of the screen: at 800 pixels across, a width of 0.25 is 200
  // pixels, so a right edge of 500 starts the text at 300.
  const auto x = static_cast<int32_t>(right - static_cast<float>(application.GetScreenWidth()) * width);
  const auto middle = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(top)) + (bottom - top) * 0.5f);
  const auto y = static_cast<int32_t>(static_cast<float>(middle) - static_cast<float>(application.GetScreenHeight()) * height * 0.5f);
  context.Print_Plain_Text(x, y, text);
}
