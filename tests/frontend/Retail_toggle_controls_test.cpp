/*
 * Checks the buttons that hold a state: clicked, they flip between on and off and renew their
 * caption, while the unavailable button does nothing. The buttons hang straight from the
 * application, with no menu around them, and the fixture destroys them. A recorder attached as the
 * command shows whether it ran and which state the button had by then.
 */
#include "Front_End_Fixture.h"

#include "frontend/Retail_16_32_button.h"
#include "frontend/Retail_on_off_button.h"
#include "frontend/Retail_unavailable_button.h"

#include "PelmWindows/TPwCommand.h"

#include <string>
#include <vector>

namespace retail_toggle_controls_test {

namespace {

// Records the state the button showed when its command ran.
struct State_Recorder {
  // The sender is taken to be an on/off button without a check, so the command may only run from
  // one.
  int32_t Record(CPwWidget *sender) {
    seen.push_back(static_cast<Retail_on_off_button *>(sender)->GetState());
    return 1;
  }
  std::vector<int32_t> seen;
};

class Retail_toggle_controls : public Front_End_Fixture {
 protected:
  void TearDown() override {
    for (CPwWidget *widget : made) {
      widget->Destroy();
    }
    Front_End_Fixture::TearDown();
  }
  // Passes its arguments to the button's constructor and gives the button a visible area, so that
  // Click has somewhere to land.
  template <class Button, class... Arguments>
  Button *Make(Arguments... arguments) {
    Button *const button = new Button(arguments...);
    made.push_back(button);
    application->AddChild(button);
    button->SetRectValues(0.25f, 0.25f, 0.5f, 0.5f);
    button->Show(true);
    return button;
  }
  std::vector<CPwWidget *> made;
};

// State 5 counts as on and is kept as given until a click makes it 0; the next click gives 1, not
// 5. The recorder sees 5 and 0, the states before each flip.
TEST_F(Retail_toggle_controls, OnOffButtonKeepsItsStateUntilClickedThenFlipsAfterItsCommand) {
  State_Recorder recorder;
  TPwCommand<State_Recorder> command(&recorder, &State_Recorder::Record, &recorder);
  Retail_on_off_button &button = *Make<Retail_on_off_button>(5);
  button.AddCommand(PW_EVENT_CLICK, &command);
  EXPECT_EQ(button.GetState(), 5);
  EXPECT_EQ(button.GetCaption(), L"Missing: TOGGLE_BUTTON_ON");

  Click(button);
  EXPECT_EQ(button.GetState(), 0);
  EXPECT_EQ(button.GetCaption(), L"Missing: TOGGLE_BUTTON_OFF");
  Click(button);
  EXPECT_EQ(button.GetState(), 1);
  EXPECT_EQ(button.GetCaption(), L"Missing: TOGGLE_BUTTON_ON");
  EXPECT_EQ(recorder.seen, (std::vector<int32_t>{5, 0}));
}

TEST_F(Retail_toggle_controls, ReleaseWithoutAPressOnTheButtonFlipsItWithoutItsCommand) {
  State_Recorder recorder;
  TPwCommand<State_Recorder> command(&recorder, &State_Recorder::Record, &recorder);
  Retail_on_off_button &button = *Make<Retail_on_off_button>(0);
  button.AddCommand(PW_EVENT_CLICK, &command);
  // Sent straight to the button, since Click would press it first.
  button.OnLButtonUp(0, 0, 0);
  EXPECT_EQ(button.GetState(), 1);
  EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(Retail_toggle_controls, SetStateRenewsTheCaptionEvenWhenTheStateStays) {
  Retail_on_off_button &button = *Make<Retail_on_off_button>(0);
  // A text that SetState would not write, so its going shows that the caption was renewed.
  button.SetText(L"stale");
  button.SetState(0);
  EXPECT_EQ(button.GetCaption(), L"Missing: TOGGLE_BUTTON_OFF");
}

TEST_F(Retail_toggle_controls, ColourDepthButtonShowsBitsForItsState) {
  Retail_16_32_button &button = *Make<Retail_16_32_button>(1);
  EXPECT_EQ(button.GetCaption(), L"Missing: TOGGLE_BUTTON_32BIT");
  Click(button);
  EXPECT_EQ(button.GetCaption(), L"Missing: TOGGLE_BUTTON_16BIT");
}

TEST_F(Retail_toggle_controls, UnavailableButtonIsFlatAndIgnoresEveryClick) {
  State_Recorder recorder;
  TPwCommand<State_Recorder> command(&recorder, &State_Recorder::Record, &recorder);
  Retail_unavailable_button &button = *Make<Retail_unavailable_button>();
  // Attached so that a click let through would be recorded.
  button.AddCommand(PW_EVENT_CLICK, &command);
  EXPECT_EQ(button.GetMode(), 0);
  EXPECT_EQ(button.GetCaption(), L"Missing: UNAVAILABLE_BUTTON");
  Click(button);
  button.OnRButtonDown(0, 0, CPwWidget::KEY_FLAG_RIGHT);
  button.OnRButtonUp(0, 0, 0);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_TRUE(recorder.seen.empty());
}

}  // namespace

}  // namespace retail_toggle_controls_test
