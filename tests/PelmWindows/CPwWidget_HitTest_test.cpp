/*
 * Checks which descendant of a root widget a screen point finds, depending on edges, visibility,
 * stacking order and the kinds of input a widget accepts. The fixture builds a tree of visible
 * widgets under a root that fills an 800 x 600 screen, and the tests query the root's children at
 * chosen points.
 */
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwWidget.h"

#include <gtest/gtest.h>

#include <set>

namespace cpwwidget_hittest_test {

namespace {

// A widget that refuses the kinds it is told to.
class Picky : public CPwWidget {
 public:
  // A refusal listed here comes first; otherwise the base class decides, so its own rules, such as
  // the one for no-focus widgets, stay in force.
  bool Accepts(int32_t kind) const override { return refused.count(kind) == 0 && CPwWidget::Accepts(kind); }
  std::set<int32_t> refused;
};

class Widget_Hit_Test : public testing::Test {
 protected:
  void SetUp() override {
    Test_Application();
    Test_Renderer().width = 800;
    Test_Renderer().height = 600;
    root->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  }
  void TearDown() override {
    // Creation order puts the root first. Its children outlive it and are destroyed in their own
    // turn.
    for (CPwWidget *w : made) {
      w->Destroy();
    }
  }
  // A visible child at pixels (l, t)-(r, b) of an 800 x 600 parent.
  Picky *Make(CPwWidget *parent, float l, float t, float r, float b) {
    Picky *const w = new Picky;
    made.push_back(w);
    parent->AddChild(w);
    w->SetRectValues(l / 800.0f, t / 600.0f, r / 800.0f, b / 600.0f);
    w->Show(true);
    return w;
  }

  // Must stay declared before root, whose initialiser already appends to this list.
  std::vector<CPwWidget *> made;
  Picky *root = Make_Root();

 private:
  Picky *Make_Root() {
    Picky *const w = new Picky;
    made.push_back(w);
    return w;
  }
};

TEST_F(Widget_Hit_Test, LeftAndTopEdgesAreInsideRightAndBottomOutside) {
  Picky *const box = Make(root, 100, 100, 200, 150);
  const struct {
    int32_t x;
    int32_t y;
    bool hit;
  } cases[] = {{100, 100, true}, {99, 100, false}, {100, 99, false}, {199, 149, true},
               {200, 120, false}, {150, 150, false}};
  for (const auto &c : cases) {
    EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, c.x, c.y), c.hit ? box : nullptr)
        << c.x << "," << c.y;
  }
}

TEST_F(Widget_Hit_Test, AnEmptyRectangleCoversTheScreen) {
  Picky *const everywhere = Make(root, 0, 0, 0, 0);
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, 799, 599), everywhere);
  // The point lies outside the root's own rectangle too, so neither the screen's bounds nor the
  // root's limit the search among its children.
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, -5, 1000), everywhere);
}

TEST_F(Widget_Hit_Test, HiddenSubtreesAreNeverHit) {
  Picky *const parent = Make(root, 0, 0, 400, 400);
  // Fractions of a 400 x 400 parent halve the width and shrink the height by a third: the child
  // spans about (5, 7)-(25, 33), which still contains (20, 20).
  Picky *const child = Make(parent, 10, 10, 50, 50);
  parent->Show(false);
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, 20, 20), nullptr);
  parent->Show(true);
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, 20, 20), child);
}

TEST_F(Widget_Hit_Test, TheTopmostAcceptingWidgetWinsAndRefusalsFallThrough) {
  Picky *const lower = Make(root, 0, 0, 400, 400);
  Picky *const upper = Make(root, 0, 0, 400, 400);
  // Fractions of its parent: pixels (0, 0)-(100, 200).
  Picky *const inner = Make(upper, 0, 0, 200, 300);
  // Upper was added last and so lies above lower, and its child is preferred to upper itself. At
  // (200, 200) the point is outside inner and upper answers.
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, 50, 50), inner);
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, 200, 200), upper);

  // A refusing descendant does not make its refusing ancestor the answer.
  inner->refused = {CPwWidget::KIND_LEFT_DOWN};
  upper->refused = {CPwWidget::KIND_LEFT_DOWN};
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, 50, 50), lower);
  // Refusals are per kind: the same point still finds inner for a mouse move.
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_MOUSE_MOVE, 50, 50), inner);

  // With upper accepting again, the answer below can only come from the new stacking order.
  upper->refused.clear();
  root->BringChildToFront(lower);
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, 200, 200), lower);
}

TEST_F(Widget_Hit_Test, ANoFocusWidgetRefusesOnlyTheFocus) {
  Picky *const box = Make(root, 0, 0, 100, 100);
  box->SetNoFocus(true);
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_TAKE_FOCUS, 10, 10), nullptr);
  EXPECT_EQ(root->HitTestChildren(CPwWidget::KIND_LEFT_DOWN, 10, 10), box);
}

}  // namespace

}  // namespace cpwwidget_hittest_test
