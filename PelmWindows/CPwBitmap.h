#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>

struct Sprite;

// One image stretched over the rectangle. The bitmap holds one counted
// reference to the sprite it shows and gives it back when the image
// changes or the bitmap is destroyed.
class CPwBitmap : public CPwWidget {
 public:
  static constexpr uint32_t ID_LOW = 0x438C4429;
  static constexpr uint32_t ID_HIGH = 0x9A2E8343;

  CPwBitmap() = default;

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  void Draw(Draw_context &context) override;
  // Gives the sprite back.
  void OnDestroy() override;

  // Loads the image file; an empty or null name (or a file that does not
  // load) shows nothing. Setting the image already shown keeps it.
  void SetImage(const char *imageName);
  // Shows a sprite loaded elsewhere, taking a reference of its own (null
  // shows nothing).
  void SetTexture(Sprite *sprite);
  Sprite *GetImage() const { return image; }

 protected:
  ~CPwBitmap() override = default;

 private:
  void Release_Image();

  Sprite *image = nullptr;
};
