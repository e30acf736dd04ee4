/*
 * Drives the application's main and modal loops and its message pump, and counts what each pass
 * does. The renderer calls onFrame with the number of the frame in progress, so a test scripts its
 * events by frame number. A RunModal called from there nests a second loop inside that frame, and
 * the outer loop cannot go on until the call returns. The input hook is a second way in, at the
 * start of a pass. Every script has to end its own loops, or the test would never finish.
 */
#include "Test_Application.h"

namespace cpwapplication_loop_test {

namespace {

using Application_Loop = Application_Test;

TEST_F(Application_Loop, EndModalEndsOnlyTheInnerLoopAndOneFrameRendersPerPass) {
  CPwWidget *const box = Make(100, 100, 200, 200);
  std::vector<std::string> steps;
  renderer.onFrame = [&](uint32_t frame) {
    if (frame == 2) {
      steps.push_back("modal");
      // This call blocks for frames 3 and 4, so "back in main" can only be pushed once EndModal
      // has let it return.
      application->RunModal(box, true);
      steps.push_back("back in main");
      EXPECT_TRUE(application->IsRunning());
    } else if (frame == 4) {
      application->EndModal();
    } else if (frame == 6) {
      application->Quit();
    }
  };
  application->Run(true);
  EXPECT_EQ(steps, (std::vector<std::string>{"modal", "back in main"}));
  // Frames 1-2 in the main loop, 3-4 in the modal one, 5-6 in the main one.
  EXPECT_EQ(renderer.frames, 6u);
  // Still true although Quit has ended Run, so IsRunning does not tell whether the application has
  // quit; the tests that need to know that read IsQuitting.
  EXPECT_TRUE(application->IsRunning());
  EXPECT_TRUE(application->GetModalList().empty());
  // The modal widget was the application's already: it stays, hidden.
  EXPECT_EQ(box->GetParent(), application->GetClientWindow());
  EXPECT_FALSE(box->IsVisible());
}

TEST_F(Application_Loop, QuitInANestedLoopEndsEveryLoop) {
  CPwWidget *const outer = Make(0, 0, 400, 400);
  CPwWidget *const inner = Make(0, 0, 100, 100);
  int modalReturns = 0;
  renderer.onFrame = [&](uint32_t frame) {
    if (frame == 1) {
      // Frame 1 belongs to the main loop, frame 2 to outer's and frame 3 to inner's, so the quit
      // message arrives with three loops nested. Both increments run only if both RunModal calls
      // return, and a total of 3 frames shows that no loop renders again on the way out.
      application->RunModal(outer, false);
      ++modalReturns;
    } else if (frame == 2) {
      application->RunModal(inner, false);
      ++modalReturns;
    } else if (frame == 3) {
      EXPECT_TRUE(application->OnMessage(CPwApplication::WM_QUIT, 0, 0));
    }
  };
  application->Run(false);
  EXPECT_EQ(modalReturns, 2);
  EXPECT_EQ(renderer.frames, 3u);
  EXPECT_TRUE(application->IsQuitting());
}

TEST_F(Application_Loop, AWidgetDestroyedDuringItsLoopEndsItAndIsNotTouchedAgain) {
  CPwWidget *const lone = new CPwWidget;
  lone->Show(true);
  renderer.onFrame = [&](uint32_t frame) {
    if (frame == 2) {
      EXPECT_EQ(lone->GetParent(), application->GetClientWindow());
      lone->Destroy();
    }
  };
  // The pointer is stale once frame 2 has destroyed the widget, so the checks from here on ask
  // only the application and the renderer.
  EXPECT_FALSE(application->RunModal(lone, false));
  EXPECT_EQ(renderer.frames, 2u);
  EXPECT_TRUE(application->GetModalList().empty());
  EXPECT_TRUE(application->GetClientWindow()->GetChildren().empty());
}

TEST_F(Application_Loop, AModalWidgetWithoutAParentIsAddedForItsLoopOnly) {
  CPwWidget *const lone = new CPwWidget;
  renderer.onFrame = [&](uint32_t) {
    EXPECT_EQ(lone->GetParent(), application->GetClientWindow());
    EXPECT_TRUE(lone->IsVisible());  // activated
    // Taking the widget from its parent ends the loop after this one frame but does not destroy
    // it, so the test still has to call Destroy at the end.
    application->RemoveChild(lone);
  };
  application->RunModal(lone, false);
  EXPECT_EQ(lone->GetParent(), nullptr);
  EXPECT_EQ(renderer.frames, 1u);
  lone->Destroy();
}

TEST_F(Application_Loop, TheInputHookRunsAtTheStartOfEveryPassMainOrModal) {
  CPwWidget *const box = Make(0, 0, 100, 100);
  std::vector<uint32_t> hookSawFrames;
  // The count already includes a frame whose callback is still running: the modal loop nested in
  // frame 1 records 1. A repeated number therefore marks a pass that ran the hook but rendered
  // nothing.
  application->SetInputHook([&] { hookSawFrames.push_back(renderer.frames); });
  renderer.onFrame = [&](uint32_t frame) {
    if (frame == 1) {
      application->RunModal(box, false);
    } else if (frame == 2) {
      application->EndModal();
    } else if (frame == 3) {
      application->Quit();
    }
  };
  application->Run(false);
  // Main pass 1, modal pass 2, the modal pass that ends, main pass 3, and
  // the pass that sees quit.
  EXPECT_EQ(hookSawFrames, (std::vector<uint32_t>{0, 1, 2, 2, 3}));
}

}  // namespace

namespace {

using Application_Pump = Application_Test;

platform::Window_Message Mouse(platform::Window_Message_Code code, int32_t x, int32_t y, uint32_t flags) {
  platform::Window_Message message;
  message.code = code;
  message.button = platform::MOUSE_BUTTON_LEFT;
  message.x = x;
  message.y = y;
  message.keyFlags = flags;
  return message;
}

TEST_F(Application_Pump, EachPassHandlesEveryWaitingMessageAtItsOwnCursorPositionBeforeItsFrame) {
  // A window that never opened still carries posted messages.
  platform::Window window("pump", 0, 0, false);
  renderer.window = &window;
  application->SetMessageWindow(&window);
  CPwWindow *const dragged = Make<CPwWindow>(40, 40, 440, 340);
  dragged->SetTitleBar(false);

  using Code = platform::Window_Message_Code;
  std::vector<uint32_t> framesAtHook;
  application->SetInputHook([&] {
    framesAtHook.push_back(renderer.frames);
    if (renderer.frames == 0) {
      window.Post_Message(Mouse(Code::Mouse_Move, 100, 100, 0));
    } else if (renderer.frames == 1) {
      // A drag in one pass: press, moves with the button held, release.
      window.Post_Message(Mouse(Code::Mouse_Button_Down, 100, 100, platform::KEY_FLAG_LEFT_BUTTON));
      window.Post_Message(Mouse(Code::Mouse_Move, 140, 120, platform::KEY_FLAG_LEFT_BUTTON));
      window.Post_Message(Mouse(Code::Mouse_Move, 180, 140, platform::KEY_FLAG_LEFT_BUTTON));
      window.Post_Message(Mouse(Code::Mouse_Button_Up, 180, 140, 0));
    } else {
      platform::Window_Message close;
      close.code = Code::Close;
      window.Post_Message(close);
    }
  });
  application->Run(true);
  // No fourth entry follows, so the close posted by the third pass's hook is handled within that
  // same pass.
  EXPECT_EQ(framesAtHook, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_FLOAT_EQ(dragged->GetScreenLeft(), 120.0f);
  EXPECT_FLOAT_EQ(dragged->GetScreenTop(), 80.0f);
  // One move, four drag messages and one close.
  EXPECT_EQ(renderer.engineMessages.size(), 6u);
  EXPECT_TRUE(application->IsQuitting());
}

}  // namespace

}  // namespace cpwapplication_loop_test
