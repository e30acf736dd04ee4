#pragma once

#include "platform/Frame_Placement.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class Keyboard_Layout;

// Our own message codes: the game's window procedure switches on these, never
// on the codes of the library underneath.
// Mouse messages carry the key flags of the moment in keyFlags.
enum class Window_Message_Code : uint32_t {
  Close = 1,          // the player asked to close the window
  Size,               // x, y: new client width and height in pixels
  Activate,           // the window gained the input focus
  Deactivate,         // the window lost the input focus
  Key_Down,           // key: the Win32 virtual-key code; repeat: the repeat count (1); character:
                      // what the key types on the player's layout (0: nothing, or a played key);
                      // keysym, keycode, keyState: the key's X names where the layout is known (else 0)
  Key_Up,             // key: the virtual-key code; keysym, keycode, keyState as above
  Mouse_Move,         // x, y: position in the frame's pixels (see Window::Placement)
  Mouse_Button_Down,  // button: MOUSE_BUTTON_*; x, y: position
  Mouse_Button_Up,    // button and position as above
  Mouse_Wheel,        // wheelDelta: 120 per notch, positive away from the player
  Char,               // character: one Unicode code point typed
  Move,               // x, y: the window's new position on the display
  Minimise,           // the window was minimised
  Mouse_Double_Click, // the second press of a double click: button and position
  Text_Editing,       // text: what the input method is composing (empty: it ended);
                      // x: its cursor in that text; y: the length it is converting there
  Text_Commit,        // text: what the input method finished
  Candidates,         // candidates: the input method's; x: the one it has chosen; y: per page (0: none said)
  Candidates_Closed,  // the input method closed its candidates
  Input_Language,     // text: the input method's language as a locale name ("zh_CN"); empty: none said
};

constexpr uint32_t MOUSE_BUTTON_LEFT = 1;
constexpr uint32_t MOUSE_BUTTON_MIDDLE = 2;
constexpr uint32_t MOUSE_BUTTON_RIGHT = 3;

// Key flags of mouse messages, as Win32 packs them.
constexpr uint32_t KEY_FLAG_LEFT_BUTTON = 1;
constexpr uint32_t KEY_FLAG_RIGHT_BUTTON = 2;
constexpr uint32_t KEY_FLAG_SHIFT = 4;
constexpr uint32_t KEY_FLAG_CONTROL = 8;

// One notch of the wheel.
constexpr int32_t WHEEL_NOTCH = 120;

struct Window_Message {
  Window_Message_Code code = Window_Message_Code::Close;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t key = 0;
  uint32_t button = 0;
  uint32_t repeat = 0;
  uint32_t character = 0;
  uint32_t keyFlags = 0;
  int32_t wheelDelta = 0;
  uint32_t keysym = 0;
  uint32_t keycode = 0;
  uint32_t keyState = 0;
  std::wstring text;
  std::vector<std::wstring> candidates;
  // Candidates: the input method's labels, per place on a page (none said: empty).
  std::vector<std::wstring> labels;
  // Text_Editing: the composition's attribute byte per character, when the
  // input method marks its parts itself (else empty, and y says).
  std::vector<uint8_t> attributes;
};

// The one top-level window of the program, with an OpenGL 2.1 compatibility
// context current on the creating thread. Headless runs use the offscreen
// video driver, which still gives a real context.
// The game draws a frame of its own size (the device's back buffer), which
// the window shows stretched over itself, or in full screen as large as it
// fits keeping its shape; every pointer position the window reports is in
// the frame's pixels, so that it lies on what is drawn under the pointer.
class Window {
 public:
  Window(const std::string &titleUtf8, int32_t width, int32_t height, bool fullScreen);
  ~Window();
  Window(const Window &) = delete;
  Window &operator=(const Window &) = delete;

  // False when the window or its context could not be made; Error says why.
  bool Is_Valid() const { return window != nullptr && context != nullptr; }
  const std::string &Error() const { return error; }

  // Takes the next message without waiting; false when none is pending.
  bool Poll_Message(Window_Message &out);
  // Queues a message as if the system had sent it (input replay, tests).
  // When a posted mouse message is taken, its position becomes the
  // cursor position the window reports, until the real mouse moves.
  void Post_Message(const Window_Message &message);

  void Swap_Buffers();
  bool Make_Current();
  bool Set_Full_Screen(bool fullScreen);
  void Set_Title(const std::string &titleUtf8);
  bool Set_Gamma_Ramp(const uint16_t red[256], const uint16_t green[256], const uint16_t blue[256]);
  // The cursor in the frame's pixels (in a window it may lie outside the
  // frame; in full screen it is held to the frame's edges); false when the
  // system cannot tell. A posted mouse message taken last decides it.
  bool Cursor_Position(int32_t &x, int32_t &y) const;
  void Show_Cursor(bool show);
  // A framed window with a drawing area of the size, shown normally.
  void Place_Windowed(int32_t width, int32_t height);
  // A borderless window over the whole display.
  void Cover_Display();
  // Size of the drawable in pixels.
  int32_t Width() const;
  int32_t Height() const;
  // The size of the frame the game draws (0: the window's own); pointer
  // positions come in its pixels from now on.
  void Set_Frame_Size(int32_t width, int32_t height);
  // Where the frame shows in the drawable now, and how points pass
  // between the two.
  Frame_Placement Placement() const;
  // Where a box of the frame's pixels lies in the pixels of the window
  // (the input method places its panel by it); as given for a window not
  // made by this class.
  static Pixel_Box Frame_To_Window(SDL_Window *sdlWindow, const Pixel_Box &box);
  int32_t Gl_Major_Version() const { return glMajor; }
  int32_t Gl_Minor_Version() const { return glMinor; }

 private:
  void Read_Keyboard_Layout();
  void Pump_System_Events();
  void Take_Position(bool posted, const Window_Message &out);
  void Translate_Event(const void *event);
  void Queue_Text(const char *utf8);
  void Queue_Editing(const char *utf8, int32_t start, int32_t length);
  void Queue_Mouse_Button(const void *event);
  void Queue_Mouse_Motion(const void *event);

  struct Queued_Message {
    Window_Message message;
    bool posted;
  };

  SDL_Window *window = nullptr;
  void *context = nullptr;
  // Null where the layout cannot be read: keys then type SDL's own key codes.
  std::unique_ptr<Keyboard_Layout> layout;
  bool videoStarted = false;
  int32_t glMajor = 0;
  int32_t glMinor = 0;
  // Whether the window is asked to cover the display; shown there, the
  // frame keeps its shape.
  bool coversDisplay = false;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  std::string error;
  std::deque<Queued_Message> queue;
  bool syntheticCursor = false;
  int32_t syntheticX = 0;
  int32_t syntheticY = 0;
};

}  // namespace platform
