#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class Display_system;
class Engine_options;
class System_services;

// The window side of the engine facade: the window's state (active,
// minimised, being sized or moved, windowed or full screen), the display
// size, and whether the system cursor is shown.
class V_interface {
 public:
  // Called with 1 when the window becomes active, 0 when it becomes
  // inactive or is minimised.
  using Activation_callback = std::function<void(int32_t active)>;

  V_interface(Engine_options &options, System_services &services);
  virtual ~V_interface();
  V_interface(const V_interface &) = delete;
  V_interface &operator=(const V_interface &) = delete;

  void Set_Activation_Callback(Activation_callback callback) { activationCallback = std::move(callback); }

  int32_t Display_Width() const { return displayWidth; }
  int32_t Display_Height() const { return displayHeight; }
  bool Is_Full_Screen() const { return fullScreen; }
  bool Is_Windowed() const { return windowed; }
  bool Is_Minimised() const { return minimised; }
  // -1 before the first activation, then 0 or 1.
  int32_t Active_State() const { return active; }
  bool Is_Suspended() const { return suspended; }
  bool Is_Sizing() const { return sizing; }
  bool System_Cursor_Shown() const { return systemCursorShown; }

 protected:
  // Each counts one step of the system's cursor display count, and only
  // when the option lets the game hide the cursor.
  void Hide_System_Cursor();
  void Show_System_Cursor();
  void Become_Active();
  void Become_Inactive();
  void Become_Minimised();

  Engine_options &options;
  System_services &services;
  std::unique_ptr<Display_system> display;
  int32_t pendingWidth = -1;
  int32_t pendingHeight = -1;
  int32_t displayWidth = -1;
  int32_t displayHeight = -1;
  bool fullScreen = false;
  bool windowed = false;
  bool minimised = false;
  int32_t active = -1;
  bool suspended = false;
  bool sizing = false;
  bool systemCursorShown = true;
  Activation_callback activationCallback;
};
