#pragma once

#include <cstdint>
#include <string>

class Draw_context;
struct Font_reference;

// The gauge under the food stock: how much of the food the player's
// farms support his people eat, as a bar with "use/support" on it. A
// people eating all the support or more makes the bar blink.
class Food_Gauge {
 public:
  static constexpr uint32_t BLINK_MS = 600;

  struct Look {
    enum Kind : uint8_t { NOTHING, NOT_APPLICABLE, GAUGE };
    Kind kind = NOTHING;
    // Use over support, 0 without use.
    float ratio = 0.0f;
    // The bar is drawn this frame (off in the dark half of a blink).
    bool barShown = false;
    std::wstring text;
  };

  // The blink flips when more than BLINK_MS passed since it last did.
  void Advance_Blink(uint32_t now);
  bool Blink_On() const { return blinkOn; }
  // From the player's "Food Support Not Applicable", "Food Support Value"
  // and "Food Consumption".
  Look Look_Of(float notApplicable, float support, float use) const;
  // numberFont: the font on small screens, else null to keep the context's.
  static void Draw(Draw_context &context, const Look &look, Font_reference *numberFont);

 private:
  bool blinkOn = true;
  uint32_t blinkChanged = 0;
};
