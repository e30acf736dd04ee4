#include "platform/Window.h"

#include "platform/Input_Method.h"
#include "platform/Keyboard_Layout.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>

namespace platform {

namespace {

void Request_Context_Attributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Reads "major.minor" from the start of the version text; 0.0 when absent.
void Parse_Gl_Version(const char *text, int32_t &major, int32_t &minor) {
  major = 0;
  minor = 0;
  if (text == nullptr) {
    return;
  }
  int a = 0;
  int b = 0;
  if (std::sscanf(text, "%d.%d", &a, &b) == 2) {
    major = a;
    minor = b;
  }
}

// With Num Lock off the numeric pad is a second set of editing and arrow
// keys, as Win32 reports it: its "." is Delete, its 7 Home, its 5 Clear;
// 0 for a key that is no such pad key.
uint32_t Pad_Editing_Key(const SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_KP_0: return 0x2D;       // Insert
    case SDL_SCANCODE_KP_1: return 0x23;       // End
    case SDL_SCANCODE_KP_2: return 0x28;       // Down
    case SDL_SCANCODE_KP_3: return 0x22;       // Page Down
    case SDL_SCANCODE_KP_4: return 0x25;       // Left
    case SDL_SCANCODE_KP_5: return 0x0C;       // Clear
    case SDL_SCANCODE_KP_6: return 0x27;       // Right
    case SDL_SCANCODE_KP_7: return 0x24;       // Home
    case SDL_SCANCODE_KP_8: return 0x26;       // Up
    case SDL_SCANCODE_KP_9: return 0x21;       // Page Up
    case SDL_SCANCODE_KP_PERIOD: return 0x2E;  // Delete
    default: return 0;
  }
}

// Win32 virtual-key codes of the physical keys the game names; others 0.
uint32_t Virtual_Key(const SDL_Scancode code, const uint16_t modifiers) {
  if ((modifiers & KMOD_NUM) == 0) {
    if (const uint32_t editing = Pad_Editing_Key(code)) {
      return editing;
    }
  }
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return 0x41u + static_cast<uint32_t>(code - SDL_SCANCODE_A);
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return 0x31u + static_cast<uint32_t>(code - SDL_SCANCODE_1);
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return 0x70u + static_cast<uint32_t>(code - SDL_SCANCODE_F1);
  }
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    return 0x61u + static_cast<uint32_t>(code - SDL_SCANCODE_KP_1);
  }
  switch (code) {
    case SDL_SCANCODE_0: return 0x30;
    case SDL_SCANCODE_KP_0: return 0x60;
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    case SDL_SCANCODE_TAB: return 0x09;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 0x0D;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 0x10;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 0x11;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return 0x12;
    case SDL_SCANCODE_PAUSE: return 0x13;
    case SDL_SCANCODE_CAPSLOCK: return 0x14;
    case SDL_SCANCODE_ESCAPE: return 0x1B;
    case SDL_SCANCODE_SPACE: return 0x20;
    case SDL_SCANCODE_PAGEUP: return 0x21;
    case SDL_SCANCODE_PAGEDOWN: return 0x22;
    case SDL_SCANCODE_END: return 0x23;
    case SDL_SCANCODE_HOME: return 0x24;
    case SDL_SCANCODE_LEFT: return 0x25;
    case SDL_SCANCODE_UP: return 0x26;
    case SDL_SCANCODE_RIGHT: return 0x27;
    case SDL_SCANCODE_DOWN: return 0x28;
    case SDL_SCANCODE_PRINTSCREEN: return 0x2C;
    case SDL_SCANCODE_INSERT: return 0x2D;
    case SDL_SCANCODE_DELETE: return 0x2E;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x6A;
    case SDL_SCANCODE_KP_PLUS: return 0x6B;
    case SDL_SCANCODE_KP_MINUS: return 0x6D;
    case SDL_SCANCODE_KP_PERIOD: return 0x6E;
    case SDL_SCANCODE_KP_DIVIDE: return 0x6F;
    case SDL_SCANCODE_SEMICOLON: return 0xBA;
    case SDL_SCANCODE_EQUALS: return 0xBB;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_GRAVE: return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
    case SDL_SCANCODE_BACKSLASH: return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
    case SDL_SCANCODE_APOSTROPHE: return 0xDE;
    default: return 0;
  }
}

// What a key types where the player's layout cannot be read: SDL names a
// key by its unshifted character, so only letters follow Shift and Caps
// Lock. Nothing with Ctrl or Alt held.
uint32_t Typed_Character(const SDL_Keycode key, const uint16_t modifiers) {
  if (key < 0x20 || key == 0x7F || (key & SDLK_SCANCODE_MASK) != 0 || (modifiers & (KMOD_CTRL | KMOD_ALT)) != 0) {
    return 0;
  }
  const bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
  return upper ? static_cast<uint32_t>(std::towupper(static_cast<wint_t>(key))) : static_cast<uint32_t>(key);
}

bool Has_Position(const Window_Message_Code code) {
  return code == Window_Message_Code::Mouse_Move || code == Window_Message_Code::Mouse_Button_Down ||
         code == Window_Message_Code::Mouse_Button_Up || code == Window_Message_Code::Mouse_Double_Click;
}

// Win32's key flags of a mouse message from the buttons held and the
// modifier keys.
uint32_t Mouse_Key_Flags(const uint32_t sdlButtonState) {
  uint32_t flags = 0;
  if ((sdlButtonState & SDL_BUTTON_LMASK) != 0) {
    flags |= KEY_FLAG_LEFT_BUTTON;
  }
  if ((sdlButtonState & SDL_BUTTON_RMASK) != 0) {
    flags |= KEY_FLAG_RIGHT_BUTTON;
  }
  const SDL_Keymod mods = SDL_GetModState();
  if ((mods & KMOD_SHIFT) != 0) {
    flags |= KEY_FLAG_SHIFT;
  }
  if ((mods & KMOD_CTRL) != 0) {
    flags |= KEY_FLAG_CONTROL;
  }
  return flags;
}

uint32_t Button_Number(const uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_RIGHT: return 3;
    default: return sdlButton;
  }
}

Window_Message Make_Message(const Window_Message_Code code) {
  Window_Message message;
  message.code = code;
  return message;
}

// Where the library keeps, on its window, the object of ours made for it.
constexpr const char *OWNER_DATA = "platform::Window";

}  // namespace

Window::Window(const std::string &titleUtf8, const int32_t width, const int32_t height,
               const bool fullScreen) {
  if (width <= 0 || height <= 0) {
    error = "window size must be positive";
    return;
  }
  // Compositions longer than the short event's buffer arrive whole.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return;
  }
  videoStarted = true;
  Request_Context_Attributes();
  // Full screen is a window covering the display; the drawing device keeps
  // its back buffer at the mode's size and stretches it over the window.
  const uint32_t flags =
      SDL_WINDOW_OPENGL | (fullScreen ? uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u);
  window = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            width, height, flags);
  if (window == nullptr) {
    error = SDL_GetError();
    return;
  }
  coversDisplay = fullScreen;
  SDL_SetWindowData(window, OWNER_DATA, this);
  context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = SDL_GetError();
    return;
  }
  Parse_Gl_Version(reinterpret_cast<const char *>(glGetString(GL_VERSION)), glMajor, glMinor);
  Read_Keyboard_Layout();
  Input_Method::Instance().Use_Window(window, layout.get());
  SDL_StartTextInput();
}

void Window::Read_Keyboard_Layout() {
  const char *const driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) {
    return;  // no keyboard
  }
  if (SDL_strcmp(driver, "x11") == 0) {
    layout = Keyboard_Layout::From_X_Display();
    // X's own report of each key (its key code, modifiers and group) comes
    // as a window-manager event just before SDL's.
    SDL_EventState(SDL_SYSWMEVENT, layout != nullptr ? SDL_ENABLE : SDL_IGNORE);
  }
  if (layout == nullptr) {
    layout = Keyboard_Layout::From_Names("", "");
  }
  if (layout == nullptr) {
    std::fprintf(stderr, "keyboard: the layout could not be read; keys passed back by the input method type "
                         "unshifted symbols\n");
  }
}

Window::~Window() {
  if (window != nullptr) {
    Input_Method::Instance().Use_Window(nullptr, nullptr);
  }
  if (context != nullptr) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  }
  if (window != nullptr) {
    SDL_DestroyWindow(window);
  }
  if (videoStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool Window::Poll_Message(Window_Message &out) {
  Input_Method &inputMethod = Input_Method::Instance();
  if (queue.empty()) {
    Pump_System_Events();
  }
  // Keys go to the input method as they come; nothing else passes a key
  // it is still deciding on.
  while (!inputMethod.Next(out)) {
    if (queue.empty()) {
      return false;
    }
    if (inputMethod.Take(queue.front().message)) {
      queue.pop_front();
      continue;
    }
    if (inputMethod.Waiting()) {
      return false;
    }
    const Queued_Message taken = queue.front();
    queue.pop_front();
    out = taken.message;
    Take_Position(taken.posted, out);
    return true;
  }
  return true;
}

void Window::Take_Position(const bool posted, const Window_Message &out) {
  if (Has_Position(out.code)) {
    // Each message of a pass sees the cursor where it was sent; a real
    // move hands the cursor back to the system.
    syntheticCursor = posted;
    syntheticX = out.x;
    syntheticY = out.y;
  }
}

void Window::Post_Message(const Window_Message &message) { queue.push_back({message, true}); }

void Window::Pump_System_Events() {
  if (!videoStarted) {
    return;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    Translate_Event(&event);
  }
}

void Window::Translate_Event(const void *raw) {
  const SDL_Event &event = *static_cast<const SDL_Event *>(raw);
  switch (event.type) {
    case SDL_QUIT:
      queue.push_back({Make_Message(Window_Message_Code::Close), false});
      break;
    case SDL_WINDOWEVENT: {
      if (window == nullptr || event.window.windowID != SDL_GetWindowID(window)) {
        break;
      }
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        queue.push_back({Make_Message(Window_Message_Code::Close), false});
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Window_Message message = Make_Message(Window_Message_Code::Size);
        message.x = event.window.data1;
        message.y = event.window.data2;
        queue.push_back({message, false});
      } else if (event.window.event == SDL_WINDOWEVENT_MOVED) {
        Window_Message message = Make_Message(Window_Message_Code::Move);
        message.x = event.window.data1;
        message.y = event.window.data2;
        queue.push_back({message, false});
      } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        queue.push_back({Make_Message(Window_Message_Code::Minimise), false});
      } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
        Window_Message message = Make_Message(Window_Message_Code::Size);
        message.x = Width();
        message.y = Height();
        queue.push_back({message, false});
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        queue.push_back({Make_Message(Window_Message_Code::Activate), false});
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        queue.push_back({Make_Message(Window_Message_Code::Deactivate), false});
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Keys travel as the Win32 virtual-key code of the physical key,
      // whatever the layout; each auto-repeat arrives as its own message.
      Window_Message message = Make_Message(
          event.type == SDL_KEYDOWN ? Window_Message_Code::Key_Down : Window_Message_Code::Key_Up);
      message.key = Virtual_Key(event.key.keysym.scancode, event.key.keysym.mod);
      message.repeat = 1;
      if (layout != nullptr) {
        const Layout_Key typed = layout->Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        message.keysym = typed.keysym;
        message.keycode = typed.keycode;
        message.keyState = typed.state;
        message.character = event.type == SDL_KEYDOWN ? typed.character : 0;
      } else if (event.type == SDL_KEYDOWN) {
        message.character = Typed_Character(event.key.keysym.sym, event.key.keysym.mod);
      }
      queue.push_back({message, false});
      break;
    }
    case SDL_SYSWMEVENT:
      if (layout != nullptr) {
        layout->Note_System_Event(event.syswm.msg);
      }
      break;
    case SDL_MOUSEMOTION:
      Queue_Mouse_Motion(&event);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      Queue_Mouse_Button(&event);
      break;
    case SDL_MOUSEWHEEL: {
      Window_Message message = Make_Message(Window_Message_Code::Mouse_Wheel);
      const int32_t steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      message.wheelDelta = steps * WHEEL_NOTCH;
      message.keyFlags = Mouse_Key_Flags(SDL_GetMouseState(nullptr, nullptr));
      queue.push_back({message, false});
      break;
    }
    case SDL_TEXTINPUT:
      Queue_Text(event.text.text);
      break;
    case SDL_TEXTEDITING:
      Queue_Editing(event.edit.text, event.edit.start, event.edit.length);
      break;
    case SDL_TEXTEDITING_EXT:
      Queue_Editing(event.editExt.text, event.editExt.start, event.editExt.length);
      // The long form's text is the receiver's to free.
      SDL_free(event.editExt.text);
      break;
    default:
      break;
  }
}

void Window::Queue_Mouse_Motion(const void *raw) {
  const SDL_MouseMotionEvent &event = static_cast<const SDL_Event *>(raw)->motion;
  Window_Message message = Make_Message(Window_Message_Code::Mouse_Move);
  message.x = event.x;
  message.y = event.y;
  Placement().To_Frame(message.x, message.y);
  message.keyFlags = Mouse_Key_Flags(event.state);
  queue.push_back({message, false});
}

void Window::Queue_Mouse_Button(const void *raw) {
  const SDL_MouseButtonEvent &event = static_cast<const SDL_Event *>(raw)->button;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // As the system reports them: the second press of a double click comes
  // as a double click, not as a press.
  const Window_Message_Code code = !down                ? Window_Message_Code::Mouse_Button_Up
                                   : event.clicks % 2 == 0 ? Window_Message_Code::Mouse_Double_Click
                                                           : Window_Message_Code::Mouse_Button_Down;
  Window_Message message = Make_Message(code);
  message.button = Button_Number(event.button);
  message.x = event.x;
  message.y = event.y;
  Placement().To_Frame(message.x, message.y);
  uint32_t state = SDL_GetMouseState(nullptr, nullptr);
  const uint32_t mask = SDL_BUTTON(event.button);
  state = down ? (state | mask) : (state & ~mask);
  message.keyFlags = Mouse_Key_Flags(state);
  queue.push_back({message, false});
}

void Window::Queue_Editing(const char *const utf8, const int32_t start, const int32_t length) {
  Window_Message message = Make_Message(Window_Message_Code::Text_Editing);
  message.x = start;
  message.y = length;
  if (utf8 != nullptr && utf8[0] != '\0') {
    char *const converted = SDL_iconv_string("UTF-32LE", "UTF-8", utf8, SDL_strlen(utf8) + 1);
    if (converted == nullptr) {
      return;
    }
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(converted);
    for (;; bytes += 4) {
      const uint32_t codePoint = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                                 uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
      if (codePoint == 0) {
        break;
      }
      message.text.push_back(static_cast<wchar_t>(codePoint));
    }
    SDL_free(converted);
  }
  queue.push_back({message, false});
}

void Window::Queue_Text(const char *utf8) {
  // One Char message per code point, as a typed character arrives; the
  // library's own converter does the decoding. The terminating zero is
  // converted too, so the output ends with a zero code point.
  char *const converted = SDL_iconv_string("UTF-32LE", "UTF-8", utf8, SDL_strlen(utf8) + 1);
  if (converted == nullptr) {
    return;
  }
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(converted);
  for (;; bytes += 4) {
    const uint32_t codePoint = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                               uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    if (codePoint == 0) {
      break;
    }
    Window_Message message = Make_Message(Window_Message_Code::Char);
    message.character = codePoint;
    queue.push_back({message, false});
  }
  SDL_free(converted);
}

void Window::Swap_Buffers() {
  if (Is_Valid()) {
    SDL_GL_SwapWindow(window);
  }
}

bool Window::Make_Current() {
  return Is_Valid() && SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context)) == 0;
}

bool Window::Set_Full_Screen(const bool fullScreen) {
  const uint32_t flags = fullScreen ? uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u;
  if (window == nullptr || SDL_SetWindowFullscreen(window, flags) != 0) {
    return false;
  }
  coversDisplay = fullScreen;
  return true;
}

void Window::Set_Title(const std::string &titleUtf8) {
  if (window != nullptr) {
    SDL_SetWindowTitle(window, titleUtf8.c_str());
  }
}

bool Window::Set_Gamma_Ramp(const uint16_t red[256], const uint16_t green[256],
                            const uint16_t blue[256]) {
  return window != nullptr && SDL_SetWindowGammaRamp(window, red, green, blue) == 0;
}

bool Window::Cursor_Position(int32_t &x, int32_t &y) const {
  if (syntheticCursor) {
    x = syntheticX;
    y = syntheticY;
    return true;
  }
  if (window == nullptr) {
    return false;
  }
  int pointerX = 0;
  int pointerY = 0;
  if (SDL_GetMouseFocus() == window) {
    // Over the window the pointer's own motion events place it; the
    // display's global position may lag them (X reports it to SDL only
    // with its raw input events, which not every server sends).
    SDL_GetMouseState(&pointerX, &pointerY);
  } else {
    int left = 0;
    int top = 0;
    SDL_GetGlobalMouseState(&pointerX, &pointerY);
    SDL_GetWindowPosition(window, &left, &top);
    pointerX -= left;
    pointerY -= top;
  }
  x = pointerX;
  y = pointerY;
  Placement().To_Frame(x, y);
  return true;
}

void Window::Show_Cursor(const bool show) {
  if (videoStarted) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  }
}

void Window::Place_Windowed(const int32_t width, const int32_t height) {
  if (window == nullptr || width <= 0 || height <= 0) {
    return;
  }
  SDL_SetWindowFullscreen(window, 0);
  coversDisplay = false;
  SDL_SetWindowBordered(window, SDL_TRUE);
  SDL_SetWindowSize(window, width, height);
  SDL_ShowWindow(window);
}

void Window::Cover_Display() {
  if (window == nullptr) {
    return;
  }
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) != 0) {
    return;
  }
  coversDisplay = true;
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, 0, 0);
  SDL_SetWindowSize(window, desktop.w, desktop.h);
  SDL_ShowWindow(window);
}

int32_t Window::Width() const {
  int w = 0;
  int h = 0;
  if (window != nullptr) {
    SDL_GL_GetDrawableSize(window, &w, &h);
  }
  return w;
}

int32_t Window::Height() const {
  int w = 0;
  int h = 0;
  if (window != nullptr) {
    SDL_GL_GetDrawableSize(window, &w, &h);
  }
  return h;
}

void Window::Set_Frame_Size(const int32_t width, const int32_t height) {
  frameWidth = std::max(width, 0);
  frameHeight = std::max(height, 0);
}

Frame_Placement Window::Placement() const {
  // Without a frame of its own size the frame is the window. The pointer's
  // positions come in the window's points, which are its drawable's
  // pixels: the window is not made for a high-density display.
  const int32_t width = Width();
  const int32_t height = Height();
  const int32_t frameW = frameWidth > 0 && frameHeight > 0 ? frameWidth : width;
  const int32_t frameH = frameWidth > 0 && frameHeight > 0 ? frameHeight : height;
  return coversDisplay ? Frame_Placement::Fitted(frameW, frameH, width, height)
                       : Frame_Placement::Stretched(frameW, frameH, width, height);
}

Pixel_Box Window::Frame_To_Window(SDL_Window *const sdlWindow, const Pixel_Box &box) {
  const auto *const owner =
      sdlWindow != nullptr ? static_cast<const Window *>(SDL_GetWindowData(sdlWindow, OWNER_DATA)) : nullptr;
  return owner != nullptr ? owner->Placement().To_Window(box) : box;
}

}  // namespace platform
