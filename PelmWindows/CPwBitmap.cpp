#include "PelmWindows/CPwBitmap.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwSkin.h"
#include "v/Structures/Sprite.h"

bool CPwBitmap::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

void CPwBitmap::Draw(Draw_context &context) {
  if (CPwSkin *const skin = GetDrawingSkin()) {
    skin->DrawBitmap(context, *this);
  }
}

void CPwBitmap::OnDestroy() {
  Release_Image();
  CPwWidget::OnDestroy();
}

void CPwBitmap::SetImage(const char *const imageName) {
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  if (imageName == nullptr || imageName[0] == '\0' || renderer == nullptr) {
    Release_Image();
    return;
  }
  Sprite *loaded = renderer->Load_Sprite(imageName);
  if (loaded != nullptr && loaded == image) {
    // The loader counted one more use of the sprite already shown.
    renderer->Free_Sprite(loaded);
    return;
  }
  Release_Image();
  image = loaded;
}

void CPwBitmap::SetTexture(Sprite *const sprite) {
  // Counted before the old one goes, so that showing the same sprite again
  // never frees it on the way.
  if (sprite != nullptr) {
    ++sprite->reference_count;
  }
  Release_Image();
  image = sprite;
}

void CPwBitmap::Release_Image() {
  if (image == nullptr) {
    return;
  }
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    renderer->Free_Sprite(image);
  }
  image = nullptr;
}
