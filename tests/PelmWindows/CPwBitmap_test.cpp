/*
 * Checks who holds references to images, using a renderer that counts them by file name. Bitmaps
 * and buttons take a reference when an image is set and give it back when it is replaced or the
 * widget is destroyed, so each test sets images, destroys or changes the widget, and compares the
 * counts. The last test covers a label's defaults and needs no renderer.
 */
#include "Drawing_Fixture.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"

#include <gtest/gtest.h>

namespace cpwbitmap_test {

namespace {

class Image_Test : public Drawing_Fixture {
 protected:
  void SetUp() override {
    Drawing_Fixture::SetUp();
    // Names outside this list, such as missing.tga, fail to load.
    renderer.loadable = {"a.tga", "b.tga", "hover.tga"};
  }
};

TEST_F(Image_Test, ABitmapHoldsOneReferenceToTheImageItShows) {
  CPwBitmap *const bitmap = Make<CPwBitmap>(0.0f, 0.0f, 64.0f, 64.0f);
  bitmap->SetImage("a.tga");
  bitmap->SetImage("a.tga");
  EXPECT_EQ(renderer.References("a.tga"), 1);
  bitmap->SetImage("b.tga");
  EXPECT_EQ(renderer.References("a.tga"), 0);
  EXPECT_EQ(renderer.References("b.tga"), 1);
  // An image that does not load shows nothing.
  bitmap->SetImage("missing.tga");
  EXPECT_EQ(bitmap->GetImage(), nullptr);
  EXPECT_EQ(renderer.References("b.tga"), 0);
  bitmap->SetImage("a.tga");
  bitmap->SetImage("");
  EXPECT_EQ(bitmap->GetImage(), nullptr);
  EXPECT_EQ(renderer.References("a.tga"), 0);
}

TEST_F(Image_Test, ATextureSetOnABitmapIsCountedAndGivenBackWithIt) {
  CPwBitmap *const bitmap = new CPwBitmap;
  // The count goes from 1 for this load to 2 with the bitmap's own reference, and back to 1 when
  // the bitmap is destroyed. The test frees that last one itself.
  Sprite *sprite = renderer.Load_Sprite("a.tga");
  bitmap->SetTexture(sprite);
  EXPECT_EQ(renderer.References("a.tga"), 2);
  // The same sprite again is neither freed on the way nor counted twice.
  bitmap->SetTexture(sprite);
  EXPECT_EQ(renderer.References("a.tga"), 2);
  EXPECT_EQ(bitmap->GetImage(), sprite);
  bitmap->Destroy();
  EXPECT_EQ(renderer.References("a.tga"), 1);
  renderer.Free_Sprite(sprite);
}

// SetImages returns true on failure. One loaded image out of normal and pressed is enough for
// success, a hover image does not help, and a null name counts as no image just as an empty one
// does.
TEST_F(Image_Test, SetImagesReportsWhenNeitherTheNormalNorThePressedImageLoaded) {
  const struct {
    const char *normal;
    const char *pressed;
    const char *hover;
    bool failed;
  } cases[] = {
      {"a.tga", "b.tga", nullptr, false},
      {"a.tga", "", "", false},
      {"missing.tga", "b.tga", "", false},
      {"", nullptr, "hover.tga", true},
      {"missing.tga", "missing.tga", "hover.tga", true},
  };
  for (const auto &c : cases) {
    CPwButton *const button = new CPwButton;
    EXPECT_EQ(button->SetImages(c.normal, c.pressed, c.hover, nullptr), c.failed) << c.normal;
    button->Destroy();
    // Holds for the failed cases too: a hover image that loaded is given back with its button.
    for (const char *name : {"a.tga", "b.tga", "hover.tga"}) {
      EXPECT_EQ(renderer.References(name), 0) << name;
    }
  }
}

TEST_F(Image_Test, SettingAButtonsImagesAgainKeepsOneReferenceEach) {
  CPwButton *const button = new CPwButton;
  button->SetImages("a.tga", "b.tga", "hover.tga", "");
  button->SetImages("a.tga", "a.tga", "", "");
  // Two, because the normal and the pressed image each hold their own reference even when they
  // share a sprite.
  EXPECT_EQ(renderer.References("a.tga"), 2);
  EXPECT_EQ(renderer.References("b.tga"), 0);
  EXPECT_EQ(renderer.References("hover.tga"), 0);
  EXPECT_EQ(button->GetNormalImage(), button->GetPressedImage());
  EXPECT_EQ(button->GetHoverImage(), nullptr);
  button->Destroy();
  EXPECT_EQ(renderer.References("a.tga"), 0);
}

TEST(CPwLabel, ALabelRefusesTheFocusAndStartsWhiteAndLeftAlignedOnTheMiddle) {
  CPwLabel *const label = new CPwLabel;
  EXPECT_FALSE(label->Accepts(CPwWidget::KIND_TAKE_FOCUS));
  EXPECT_TRUE(label->Accepts(CPwWidget::KIND_LEFT_DOWN));
  EXPECT_EQ(label->GetColour(), 0xFFFFFFFFu);
  EXPECT_EQ(label->horizontalAlignment, CPwLabel::ALIGN_LEFT);
  EXPECT_EQ(label->verticalAlignment, CPwLabel::ALIGN_MIDDLE);
  EXPECT_TRUE(label->IsKindOf(CPwLabel::ID_LOW, CPwLabel::ID_HIGH));
  EXPECT_TRUE(label->IsKindOf(CPwWidget::ID_LOW, CPwWidget::ID_HIGH));
  label->Destroy();
}

}  // namespace

}  // namespace cpwbitmap_test
