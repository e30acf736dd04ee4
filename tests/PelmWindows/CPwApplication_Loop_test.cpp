#include "Test_Application.h"

namespace {

using Application_Loop = Application_Test;

TEST_F(Application_Loop, EndModalEndsOnlyTheInnerLoopAndOneFrameRendersPerPass) {
  CPwWidget *const box = Make(100, 100, 200, 200);
  std::vector<std::string> steps;
  renderer.onFrame = [&](uint32_t frame) {
    if (frame == 2) {
      steps.push_back("modal");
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
  application->RunModal(lone, false);
  EXPECT_EQ(renderer.frames, 2u);
  EXPECT_TRUE(application->GetModalList().empty());
  EXPECT_TRUE(application->GetClientWindow()->GetChildren().empty());
}

TEST_F(Application_Loop, AModalWidgetWithoutAParentIsAddedForItsLoopOnly) {
  CPwWidget *const lone = new CPwWidget;
  renderer.onFrame = [&](uint32_t) {
    EXPECT_EQ(lone->GetParent(), application->GetClientWindow());
    EXPECT_TRUE(lone->IsVisible());  // activated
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
