#include "PelmWindows/CPwButton.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwWindow.h"

namespace {

// True when the button is the close button of the window it sits on.
bool Is_Close_Button_Of_Parent(const CPwButton &button) {
  const CPwWidget *const parent = button.GetParent();
  if (parent == nullptr || !parent->IsKindOf(CPwWindow::ID_LOW, CPwWindow::ID_HIGH)) {
    return false;
  }
  return static_cast<const CPwWindow *>(parent)->GetCloseButton() == &button;
}

}  // namespace

bool CPwButton::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

bool CPwButton::WantsCapture() const { return true; }

void CPwButton::Draw(Draw_context &context) {
  if (CPwSkin *const skin = GetDrawingSkin()) {
    skin->DrawButton(context, *this, Is_Close_Button_Of_Parent(*this));
  }
}

void CPwButton::OnHide() { pressed = false; }

void CPwButton::OnDestroy() {
  Release_Images();
  userBlock.reset();
  CPwWidget::OnDestroy();
}

void CPwButton::OnLButtonDown(int32_t, int32_t, const uint32_t keyFlags) {
  leftDownHere = true;
  if (IsEnabled() && (keyFlags & KEY_FLAG_LEFT) != 0) {
    pressed = true;
  }
}

// The click is reported last: its command may destroy the button.
void CPwButton::OnLButtonUp(int32_t, int32_t, uint32_t) {
  leftDownHere = false;
  if (IsEnabled()) {
    pressed = false;
    Report_Click();
  }
}

void CPwButton::OnRButtonDown(int32_t, int32_t, const uint32_t keyFlags) {
  if (IsEnabled() && (keyFlags & KEY_FLAG_RIGHT) != 0) {
    rightPressed = true;
  }
}

void CPwButton::OnRButtonUp(int32_t, int32_t, uint32_t) {
  if (IsEnabled()) {
    rightPressed = false;
    Report_Click();
  }
}

// The application reports an entry without key flags, so entering with a
// button held does not press the button again.
void CPwButton::OnMouseEnter(int32_t, int32_t) {
  if (IsEnabled()) {
    hover = true;
  }
}

void CPwButton::OnMouseLeave(int32_t, int32_t) {
  if (IsEnabled()) {
    pressed = false;
    hover = false;
  }
}

bool CPwButton::SetImages(const char *const normal, const char *const pressedName, const char *const hoverName,
                          const char *const disabled) {
  Replace_Image(normalImage, normal);
  Replace_Image(pressedImage, pressedName);
  Replace_Image(hoverImage, hoverName);
  Replace_Image(disabledImage, disabled);
  return normalImage == nullptr && pressedImage == nullptr;
}

void CPwButton::Replace_Image(Sprite *&image, const char *const fileName) {
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  Sprite *loaded = nullptr;
  if (renderer != nullptr && fileName != nullptr && fileName[0] != '\0') {
    loaded = renderer->Load_Sprite(fileName);
  }
  // Loaded before the old one goes, so that setting the same image again
  // keeps the sprite rather than freeing and reloading it.
  if (image != nullptr) {
    renderer->Free_Sprite(image);
  }
  image = loaded;
}

void CPwButton::Release_Images() {
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  for (Sprite **image : {&normalImage, &pressedImage, &hoverImage, &disabledImage}) {
    if (*image != nullptr) {
      renderer->Free_Sprite(*image);
    }
  }
}
