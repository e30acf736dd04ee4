#include "platform/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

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

}  // namespace

Window::Window(const std::string &titleUtf8, const int32_t width, const int32_t height,
               const bool fullScreen) {
  if (width <= 0 || height <= 0) {
    error = "window size must be positive";
    return;
  }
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
  context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = SDL_GetError();
    return;
  }
  Parse_Gl_Version(reinterpret_cast<const char *>(glGetString(GL_VERSION)), glMajor, glMinor);
  SDL_StartTextInput();
}

Window::~Window() {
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
  if (queue.empty()) {
    Pump_System_Events();
  }
  if (queue.empty()) {
    return false;
  }
  out = queue.front();
  queue.pop_front();
  return true;
}

void Window::Post_Message(const Window_Message &message) { queue.push_back(message); }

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
      queue.push_back(Make_Message(Window_Message_Code::Close));
      break;
    case SDL_WINDOWEVENT: {
      if (window == nullptr || event.window.windowID != SDL_GetWindowID(window)) {
        break;
      }
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        queue.push_back(Make_Message(Window_Message_Code::Close));
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Window_Message message = Make_Message(Window_Message_Code::Size);
        message.x = event.window.data1;
        message.y = event.window.data2;
        queue.push_back(message);
      } else if (event.window.event == SDL_WINDOWEVENT_MOVED) {
        Window_Message message = Make_Message(Window_Message_Code::Move);
        message.x = event.window.data1;
        message.y = event.window.data2;
        queue.push_back(message);
      } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        queue.push_back(Make_Message(Window_Message_Code::Minimise));
      } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
        Window_Message message = Make_Message(Window_Message_Code::Size);
        message.x = Width();
        message.y = Height();
        queue.push_back(message);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        queue.push_back(Make_Message(Window_Message_Code::Activate));
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        queue.push_back(Make_Message(Window_Message_Code::Deactivate));
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Keys travel as USB HID usage ids of the physical key, independent
      // of the keyboard layout, as the game's own key bindings expect.
      Window_Message message = Make_Message(
          event.type == SDL_KEYDOWN ? Window_Message_Code::Key_Down : Window_Message_Code::Key_Up);
      message.key = static_cast<uint32_t>(event.key.keysym.scancode);
      message.repeat = event.key.repeat != 0 ? 1u : 0u;
      queue.push_back(message);
      break;
    }
    case SDL_MOUSEMOTION: {
      Window_Message message = Make_Message(Window_Message_Code::Mouse_Move);
      message.x = event.motion.x;
      message.y = event.motion.y;
      queue.push_back(message);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      Window_Message message = Make_Message(event.type == SDL_MOUSEBUTTONDOWN
                                                ? Window_Message_Code::Mouse_Button_Down
                                                : Window_Message_Code::Mouse_Button_Up);
      message.button = Button_Number(event.button.button);
      message.x = event.button.x;
      message.y = event.button.y;
      queue.push_back(message);
      break;
    }
    case SDL_MOUSEWHEEL: {
      Window_Message message = Make_Message(Window_Message_Code::Mouse_Wheel);
      message.y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      queue.push_back(message);
      break;
    }
    case SDL_TEXTINPUT:
      Queue_Text(event.text.text);
      break;
    default:
      break;
  }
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
    queue.push_back(message);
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
  return window != nullptr && SDL_SetWindowFullscreen(window, flags) == 0;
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
  if (window == nullptr) {
    return false;
  }
  int globalX = 0;
  int globalY = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  int left = 0;
  int top = 0;
  SDL_GetWindowPosition(window, &left, &top);
  x = globalX - left;
  y = globalY - top;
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

}  // namespace platform
