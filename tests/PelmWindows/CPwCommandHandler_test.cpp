/*
 * Checks that dispatching an event id runs the member function stored for it on its target and
 * hands back the result. Each window function returns a different nonzero number, so the result
 * alone tells which one ran, and 0 means none did.
 */
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/TPwCommand.h"

#include <gtest/gtest.h>

namespace cpwcommandhandler_test {

namespace {

struct Base_Window {
  virtual ~Base_Window() = default;
  virtual int32_t On_Click(CPwWidget *) { return 1; }
  int32_t On_Other(CPwWidget *) { return 7; }
};

struct Derived_Window : Base_Window {
  int32_t On_Click(CPwWidget *) override { return 2; }
};

TEST(CPwCommandHandler, RunsTheFirstCommandOfAnIdThroughTheTargetsOverride) {
  Derived_Window window;
  TPwCommand<Base_Window> click(&window, &Base_Window::On_Click, &window);
  TPwCommand<Base_Window> other(&window, &Base_Window::On_Other, &window);
  CPwCommandHandler handler;
  // A null command must not count as the id's first, or the click below would not give 2.
  handler.AddCommand(PW_EVENT_CLICK, nullptr);
  handler.AddCommand(PW_EVENT_CLICK, &click);
  handler.AddCommand(PW_EVENT_CLICK, &other);
  handler.AddCommand(PW_EVENT_SCROLL_BACK, &other);

  // 2 rather than 1 shows that a pointer to the base's member still reaches the override.
  EXPECT_EQ(handler.Dispatch(PW_EVENT_CLICK, nullptr), 2);
  EXPECT_EQ(handler.Dispatch(PW_EVENT_SCROLL_BACK, nullptr), 7);
  EXPECT_EQ(handler.Dispatch(PW_EVENT_SCROLL_FORWARD, nullptr), 0);
}

}  // namespace

}  // namespace cpwcommandhandler_test
