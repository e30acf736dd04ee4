#pragma once

#include "PelmWindows/CPwWidget.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <string>

class CPwButton;
struct Sprite;

// An integer between a minimum and a maximum with a decrement and an
// increment button and an optional image at its left end. A click steps
// once; holding a button repeats the step every repeat interval, with the
// large step once the acceleration delay has passed. The owner reads the
// value; the control reports nothing.
class CPwSpinCtrl : public CPwWidget {
 public:
  static constexpr int32_t DEFAULT_MAXIMUM = 100;
  static constexpr int32_t DEFAULT_SMALL_STEP = 1;
  static constexpr int32_t DEFAULT_LARGE_STEP = 5;
  static constexpr int32_t DEFAULT_REPEAT_INTERVAL = 300;
  static constexpr int32_t DEFAULT_ACCELERATION_DELAY = 2000;

  CPwSpinCtrl();

  // A button destroyed from outside is forgotten.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  void OnCreate() override;
  void OnDestroy() override;
  // Repeats the step of a held button, keeps the value in range and
  // prints it.
  void Draw(Draw_context &context) override;
  // A square at the left for the image, the buttons either side of the
  // number.
  void Layout() override;

  // Releases the current image first; a name that does not load leaves
  // none.
  void SetImage(const std::string &imageName);

  void SetValue(int32_t newValue) { value = newValue; }
  void SetMinimum(int32_t newMinimum) { minimum = newMinimum; }
  void SetMaximum(int32_t newMaximum) { maximum = newMaximum; }
  void SetSmallStep(int32_t step) { smallStep = step; }
  void SetLargeStep(int32_t step) { largeStep = step; }
  int32_t GetValue() const { return value; }
  int32_t GetMinimum() const { return minimum; }
  int32_t GetMaximum() const { return maximum; }
  Sprite *GetImage() const { return image; }
  CPwButton *GetIncrementButton() const { return incrementButton; }
  CPwButton *GetDecrementButton() const { return decrementButton; }
  // Pixels: the number is centred in it.
  void GetTextArea(float &left, float &top, float &right, float &bottom) const;

 protected:
  ~CPwSpinCtrl() override;

 private:
  int32_t On_Increment(CPwWidget *sender);
  int32_t On_Decrement(CPwWidget *sender);
  // One button's part of the repeat: direction is +1 or -1.
  void Repeat(const CPwButton *button, bool &held, int32_t direction, uint32_t now);
  void Add(int64_t amount);
  void Clamp();
  void Print_Value(Draw_context &context) const;

  TPwCommand<CPwSpinCtrl> incrementCommand;
  TPwCommand<CPwSpinCtrl> decrementCommand;
  CPwButton *incrementButton;
  CPwButton *decrementButton;
  float textLeft = 0.0f;
  float textTop = 0.0f;
  float textRight = 0.0f;
  float textBottom = 0.0f;
  Sprite *image = nullptr;
  int32_t value = 0;
  int32_t maximum = DEFAULT_MAXIMUM;
  int32_t minimum = 0;
  int32_t smallStep = DEFAULT_SMALL_STEP;
  int32_t largeStep = DEFAULT_LARGE_STEP;
  bool incrementHeld = false;
  bool decrementHeld = false;
  // Tick counts: when the held button was first seen pressed, and of the
  // last repeat step.
  uint32_t pressTime = 0;
  uint32_t lastStepTime = 0;
  int32_t repeatInterval = DEFAULT_REPEAT_INTERVAL;
  int32_t accelerationDelay = DEFAULT_ACCELERATION_DELAY;
  bool fast = false;
};
