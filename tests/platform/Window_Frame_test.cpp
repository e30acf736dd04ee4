#include "platform/Gl_Back_Buffer.h"
#include "platform/Window.h"

#include "Gl_Test_Process.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace window_frame_test {

namespace {

using platform::Window;
using platform::Window_Message;
using platform::Window_Message_Code;

struct Point {
  int32_t x;
  int32_t y;
  bool operator==(const Point &) const = default;
};

void Push_Motion(const int32_t x, const int32_t y) {
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void Push_Press(const int32_t x, const int32_t y) {
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Where the window's pointer messages said the pointer was, in order.
std::vector<Point> Pointer_Positions(Window &window) {
  std::vector<Point> points;
  Window_Message message;
  while (window.Poll_Message(message)) {
    if (message.code == Window_Message_Code::Mouse_Move || message.code == Window_Message_Code::Mouse_Button_Down) {
      points.push_back({message.x, message.y});
    }
  }
  return points;
}

// The colour of one pixel of the window's own buffer, 0xRRGGBB.
uint32_t Window_Pixel(const Window &window, const int32_t x, const int32_t y) {
  uint8_t rgba[4] = {};
  glReadPixels(x, window.Height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
}

}  // namespace

TEST(Window_Frame, A_Windows_Pointer_Comes_In_The_Frames_Pixels_And_May_Leave_It) {
  Window window("frame", 64, 48, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  Pointer_Positions(window);

  // Without a frame of its own the window's pixels are the frame's.
  Push_Motion(41, 21);
  EXPECT_EQ(Pointer_Positions(window), (std::vector<Point>{{41, 21}}));

  // A frame of half the window's size, stretched over it.
  window.Set_Frame_Size(32, 24);
  Push_Motion(41, 21);
  Push_Press(63, 47);
  Push_Motion(-3, 50);
  EXPECT_EQ(Pointer_Positions(window), (std::vector<Point>{{20, 10}, {31, 23}, {-2, 25}}));
}

TEST(Window_Frame, In_Full_Screen_The_Pointer_Is_Held_To_The_Frame_Shown_Between_Bars) {
  Window window("frame", 64, 48, true);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  Pointer_Positions(window);
  const int32_t width = window.Width();
  const int32_t height = window.Height();
  // A frame wider than any screen: bars above and below it.
  window.Set_Frame_Size(256, 32);
  ASSERT_LT(width * 32, height * 256) << width << " x " << height;

  Push_Motion(width / 2, 0);
  Push_Motion(width - 1, height - 1);
  Push_Press(width / 2, height / 2);
  Push_Motion(-5, height + 5);
  EXPECT_EQ(Pointer_Positions(window), (std::vector<Point>{{128, 0}, {255, 31}, {128, 16}, {0, 31}}));

  // The input method's caret goes the other way, to where the frame shows
  // it: from the middle of the frame, scaled by width / 256.
  ASSERT_EQ(width % 256, 0) << width;
  const platform::Pixel_Box caret{128, 16, 8, 4};
  EXPECT_EQ(Window::Frame_To_Window(SDL_GL_GetCurrentWindow(), caret),
            (platform::Pixel_Box{width / 2, height / 2, width / 32, width / 64}));
  EXPECT_EQ(Window::Frame_To_Window(nullptr, caret), caret);

  int32_t x = -1;
  int32_t y = -1;
  Window_Message posted;
  posted.code = Window_Message_Code::Mouse_Move;
  posted.x = 7;
  posted.y = 9;
  window.Post_Message(posted);
  ASSERT_EQ(Pointer_Positions(window), (std::vector<Point>{{7, 9}})) << "a played move is in the frame's pixels already";
  ASSERT_TRUE(window.Cursor_Position(x, y));
  EXPECT_EQ((Point{x, y}), (Point{7, 9}));
}

TEST(Window_Frame, Full_Screen_Shows_The_Frame_Upright_Between_Black_Bars) {
  Window window("frame", 64, 48, true);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  ASSERT_TRUE(window.Make_Current());
  const int32_t width = window.Width();
  const int32_t height = window.Height();
  // Square: bars beside it on a screen wider than high.
  window.Set_Frame_Size(32, 32);
  const platform::Pixel_Box shown = window.Placement().Shown();
  ASSERT_GT(shown.x, 0) << width << " x " << height;

  platform::Gl_Back_Buffer frame;
  ASSERT_TRUE(frame.Create(32, 32, 0, platform::Surface_Format::Unknown));
  // The frame's top half red, its bottom half green (rows count up from
  // the bottom here).
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 16, 32, 16);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(0, 0, 32, 16);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // What the window showed before: white everywhere.
  using Bind_Framebuffer = void (*)(GLenum, GLuint);
  const auto bind = reinterpret_cast<Bind_Framebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  ASSERT_NE(bind, nullptr);
  constexpr GLenum FRAMEBUFFER = 0x8D40;
  bind(FRAMEBUFFER, 0);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  frame.Show(shown, width, height);
  bind(FRAMEBUFFER, 0);
  const int32_t middle = width / 2;
  EXPECT_EQ(Window_Pixel(window, middle, height / 4), 0xFF0000u);
  EXPECT_EQ(Window_Pixel(window, middle, height * 3 / 4), 0x00FF00u);
  // Either side of each edge of the frame: its pixel, and the bar's.
  EXPECT_EQ(Window_Pixel(window, shown.x, height / 4), 0xFF0000u);
  EXPECT_EQ(Window_Pixel(window, shown.x - 1, height / 4), 0x000000u);
  EXPECT_EQ(Window_Pixel(window, shown.x + shown.width - 1, height * 3 / 4), 0x00FF00u);
  EXPECT_EQ(Window_Pixel(window, shown.x + shown.width, height * 3 / 4), 0x000000u);
  EXPECT_EQ(Window_Pixel(window, 0, 0), 0x000000u);
  EXPECT_EQ(Window_Pixel(window, width - 1, height - 1), 0x000000u);
}

}  // namespace window_frame_test
