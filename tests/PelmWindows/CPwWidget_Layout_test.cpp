/*
 * Checks how a widget's edges are computed from its parent, how the child list is kept and walked,
 * and how a text is cut to a width. The fixture gives the root the whole 800 x 600 screen, so
 * absolute values are fractions of that size and 8 pixels across equal 0.01. Widgets recorded by
 * the fixture are destroyed after each test, parents before their children.
 */
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwWidget.h"
#include "v/Structures/Draw_context.h"

#include <gtest/gtest.h>

namespace cpwwidget_layout_test {

namespace {

class Widget_Layout : public testing::Test {
 protected:
  void SetUp() override {
    Test_Application();
    Test_Renderer().width = 800;
    Test_Renderer().height = 600;
    root->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  }
  void TearDown() override {
    for (CPwWidget *w : made) {
      w->Destroy();
    }
  }
  CPwWidget *Make(CPwWidget *parent) {
    CPwWidget *const w = new CPwWidget;
    made.push_back(w);
    if (parent != nullptr) {
      parent->AddChild(w);
    }
    return w;
  }

  // Must stay declared before root, because creating root already appends to this list.
  std::vector<CPwWidget *> made;
  CPwWidget *root = Make(nullptr);
};

TEST_F(Widget_Layout, EachEdgeModeReadsItsValueFromTheParent) {
  // Parent at pixels (80, 120)-(480, 420): 400 x 300.
  CPwWidget *const parent = Make(root);
  parent->SetRectValues(0.1f, 0.2f, 0.6f, 0.7f);
  // With the value 40, near gives 80 + 40 = 120 pixels, or 0.15 of 800; far gives 480 - 40 = 440,
  // or 0.55. With -40, centre gives 280 - 40 = 240, or 0.3.
  const struct {
    int32_t mode;
    int32_t value;
    float left;
    float top;
  } cases[] = {
      {CPwWidget::EDGE_FRACTION, 1, 0.6f, 0.7f},
      {CPwWidget::EDGE_FROM_NEAR, 40, 0.15f, 0.2f + 40.0f / 600.0f},
      {CPwWidget::EDGE_FROM_FAR, 40, 0.55f, 0.7f - 40.0f / 600.0f},
      {CPwWidget::EDGE_FROM_CENTRE, -40, 0.3f, 0.45f - 40.0f / 600.0f},
      {7, 1, 0.6f, 0.7f},  // an unknown mode reads a fraction
  };
  for (const auto &c : cases) {
    CPwWidget *const child = Make(parent);
    child->SetLeft(c.value, c.mode);
    child->SetTop(c.value, c.mode);
    EXPECT_FLOAT_EQ(child->GetAbsoluteRect().left, c.left) << c.mode;
    EXPECT_FLOAT_EQ(child->GetAbsoluteRect().top, c.top) << c.mode;
    // Relative to a parent that has a parent itself.
    EXPECT_FLOAT_EQ(child->GetRelativeRect().left, c.left - 0.1f) << c.mode;
  }
}

TEST_F(Widget_Layout, PixelsFromTheFarEdgeAndFromTheCentre) {
  CPwWidget *const child = Make(root);
  child->SetLeft(10, CPwWidget::EDGE_FROM_FAR);
  // 800 - 10 = 790 pixels, and 790 / 800 = 0.9875.
  EXPECT_FLOAT_EQ(child->GetAbsoluteRect().left, 0.9875f);

  child->SetLeft(-75, CPwWidget::EDGE_FROM_CENTRE);
  child->SetRight(75, CPwWidget::EDGE_FROM_CENTRE);
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  child->GetScreenRect(left, top, right, bottom);
  // The centre is at 400, so the offsets of -75 and 75 give a widget 150 pixels wide from 325 to
  // 475.
  EXPECT_FLOAT_EQ(left, 325.0f);
  EXPECT_FLOAT_EQ(right, 475.0f);
}

TEST_F(Widget_Layout, WithoutAParentTheModesAreIgnoredAndAMoveCarriesTheSubtree) {
  CPwWidget *const lone = Make(nullptr);
  lone->SetLeft(1, CPwWidget::EDGE_FROM_FAR);
  // Read as a pixel from the far edge the value would not be 1; without a parent it is taken as a
  // plain fraction.
  EXPECT_FLOAT_EQ(lone->GetAbsoluteRect().left, 1.0f);

  CPwWidget *const parent = Make(root);
  CPwWidget *const child = Make(parent);
  child->SetLeft(80, CPwWidget::EDGE_FROM_NEAR);
  parent->SetLeft(1, CPwWidget::EDGE_FRACTION);
  parent->SetRectValues(0.5f, 0.0f, 1.0f, 1.0f);
  // The child's edge was not set again: the parent's move to 0.5 recomputed it, adding 80 / 800 =
  // 0.1.
  EXPECT_FLOAT_EQ(child->GetAbsoluteRect().left, 0.6f);
}

TEST_F(Widget_Layout, ChildrenAreAddedOnceAndIteratedInZOrder) {
  struct Counting : CPwWidget {
    int created = 0;
    void OnCreate() override { ++created; }
  };
  Counting *const a = new Counting;
  made.push_back(a);
  CPwWidget *const b = Make(nullptr);
  root->AddChild(a);
  root->AddChild(b);
  // Adding a widget that is already a child must neither list it twice nor call its OnCreate
  // again.
  root->AddChild(a);
  EXPECT_EQ(a->created, 1);
  ASSERT_EQ(root->GetChildren().size(), 2u);
  root->BringChildToFront(a);
  // Bringing a widget to the front moves it to the end of the walk, so the walk runs from bottom
  // to top.
  EXPECT_EQ(root->GetFirstChild(), b);
  EXPECT_EQ(root->GetNextChild(), a);
  EXPECT_EQ(root->GetNextChild(), nullptr);
  // The parent remembers the position of the walk. After the null that marks the end, the next
  // call starts over at the first child.
  EXPECT_EQ(root->GetNextChild(), b);
}

TEST_F(Widget_Layout, DestroyingAParentLeavesItsChildrenAliveAndParentless) {
  // Kept out of the fixture's list because the test destroys it itself.
  CPwWidget *const parent = new CPwWidget;
  root->AddChild(parent);
  CPwWidget *const child = Make(parent);
  parent->Destroy();
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_TRUE(root->GetChildren().empty());
  // The child still works, and its own destruction touches nothing gone.
  root->AddChild(child);
  EXPECT_EQ(child->GetParent(), root);
}

}  // namespace

namespace {

TEST(CPwWidget, FitTextToWidthLeavesAFittingTextAndBoundsALongOne) {
  Test_Application();
  CPwWidget *const widget = new CPwWidget;
  // Without a font every text measures 0 wide and fits.
  Draw_context context(nullptr, nullptr);
  std::wstring text = L"fits";
  EXPECT_FALSE(widget->FitTextToWidth(text, 10.0f, context));
  EXPECT_EQ(text, L"fits");
  const struct {
    size_t length;
    bool cut;
  } cases[] = {{1023, false}, {1024, true}};
  // The length limit applies even when the width fits: 1023 characters stay as they are and return
  // false, while 1024 lose one and return true.
  for (const auto &c : cases) {
    std::wstring longText(c.length, L'x');
    EXPECT_EQ(widget->FitTextToWidth(longText, 10.0f, context), c.cut) << c.length;
    EXPECT_EQ(longText.size(), 1023u);
  }
  widget->Destroy();
}

}  // namespace

}  // namespace cpwwidget_layout_test
