/*
 * Runs the widget factory over a table that pairs a creation call with the class identifier its
 * result must report. Each widget is made, checked for kind, id, name and initial state, and
 * destroyed before the next one is made.
 */
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwWidgetFactory.h"
#include "PelmWindows/CPwWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpwwidgetfactory_test {

namespace {

TEST(CPwWidgetFactory, MakesHiddenParentlessWidgetsOfEachKindWithTheirIdAndName) {
  Test_Application();
  CPwWidgetFactory factory;
  // Holding a callable instead of a widget delays creation until the loop reaches the row; the two
  // numbers together identify the class for IsKindOf.
  struct Kind {
    std::function<CPwWidget *()> make;
    uint32_t idLow, idHigh;
  };
  const Kind kinds[] = {
      {[&] { return factory.CreateWindow(1, "w"); }, CPwWindow::ID_LOW, CPwWindow::ID_HIGH},
      {[&] { return factory.CreateButton(2, "b"); }, CPwButton::ID_LOW, CPwButton::ID_HIGH},
      {[&] { return factory.CreateEditBox(3, "e"); }, CPwEditBox::ID_LOW, CPwEditBox::ID_HIGH},
      {[&] { return factory.CreateScrollBar(4, "s"); }, CPwScrollBar::ID_LOW, CPwScrollBar::ID_HIGH},
      {[&] { return factory.CreateListBox(5, "l"); }, CPwListBox::ID_LOW, CPwListBox::ID_HIGH},
      {[&] { return factory.CreatePushButton(6, "p"); }, CPwPushButton::ID_LOW, CPwPushButton::ID_HIGH},
      {[&] { return factory.CreateRadioButton(7, "r"); }, CPwRadioButton::ID_LOW, CPwRadioButton::ID_HIGH},
  };
  // Counts in step with the table, whose rows pass 1 to 7 in order. A new row needs the next id
  // and a further letter in the name string below: id 3 reads index 2, "e".
  int32_t id = 1;
  for (const Kind &kind : kinds) {
    CPwWidget *const widget = kind.make();
    EXPECT_TRUE(widget->IsKindOf(kind.idLow, kind.idHigh)) << id;
    EXPECT_EQ(id, widget->GetId());
    EXPECT_EQ(std::string(1, "wbeslpr"[id - 1]), widget->GetName());
    EXPECT_FALSE(widget->IsVisible()) << id;
    EXPECT_TRUE(widget->IsEnabled()) << id;
    EXPECT_EQ(nullptr, widget->GetParent()) << id;
    // The widget has no parent, so the test ends its life itself.
    widget->Destroy();
    ++id;
  }
}

}  // namespace

}  // namespace cpwwidgetfactory_test
