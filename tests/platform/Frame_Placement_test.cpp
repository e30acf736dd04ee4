#include "platform/Frame_Placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace frame_placement_test {

namespace {

using platform::Frame_Placement;
using platform::Pixel_Box;

struct Point {
  int32_t x;
  int32_t y;
  bool operator==(const Point &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Point &point) { return out << "(" << point.x << ", " << point.y << ")"; }

Point To_Frame(const Frame_Placement &placement, const Point &window) {
  Point point = window;
  placement.To_Frame(point.x, point.y);
  return point;
}

struct Fit_Case {
  const char *name;
  int32_t frameWidth;
  int32_t frameHeight;
  int32_t screenWidth;
  int32_t screenHeight;
  Pixel_Box shown;
};

// Both shapes of frame the game draws, on screens wider and taller than
// they are, and on screens of their own shape.
const Fit_Case FIT_CASES[] = {
    {"640x480 on 1280x1024: bars top and bottom", 640, 480, 1280, 1024, {0, 32, 1280, 960}},
    {"1024x768 on 1280x1024: bars top and bottom", 1024, 768, 1280, 1024, {0, 32, 1280, 960}},
    {"640x480 on 1920x1080: bars left and right", 640, 480, 1920, 1080, {240, 0, 1440, 1080}},
    {"1024x768 on 1920x1080: bars left and right", 1024, 768, 1920, 1080, {240, 0, 1440, 1080}},
    {"640x480 on 1366x768: an odd bar", 640, 480, 1366, 768, {171, 0, 1024, 768}},
    {"1280x1024 on 1920x1080: a 5:4 frame", 1280, 1024, 1920, 1080, {285, 0, 1350, 1080}},
    {"640x480 on 640x480: an exact fit", 640, 480, 640, 480, {0, 0, 640, 480}},
    {"1024x768 on 1024x768: an exact fit", 1024, 768, 1024, 768, {0, 0, 1024, 768}},
    {"640x480 on 800x600: the same shape larger", 640, 480, 800, 600, {0, 0, 800, 600}},
    {"1024x768 on 640x480: the same shape smaller", 1024, 768, 640, 480, {0, 0, 640, 480}},
};

}  // namespace

TEST(Frame_Placement, Full_Screen_Shows_The_Frame_As_Large_As_It_Fits_Centred_Keeping_Its_Shape) {
  for (const Fit_Case &c : FIT_CASES) {
    const Frame_Placement placement = Frame_Placement::Fitted(c.frameWidth, c.frameHeight, c.screenWidth, c.screenHeight);
    EXPECT_EQ(placement.Shown(), c.shown) << c.name;
  }
}

TEST(Frame_Placement, Every_Screen_Edge_And_Bar_Is_The_Frames_Nearest_Edge_Pixel) {
  for (const Fit_Case &c : FIT_CASES) {
    const Frame_Placement placement = Frame_Placement::Fitted(c.frameWidth, c.frameHeight, c.screenWidth, c.screenHeight);
    const Point last{c.frameWidth - 1, c.frameHeight - 1};
    const Pixel_Box &s = c.shown;
    // The screen's corners, and points beyond it as a held drag reports them.
    EXPECT_EQ(To_Frame(placement, {0, 0}), (Point{0, 0})) << c.name;
    EXPECT_EQ(To_Frame(placement, {c.screenWidth - 1, c.screenHeight - 1}), last) << c.name;
    EXPECT_EQ(To_Frame(placement, {-40, c.screenHeight + 40}), (Point{0, last.y})) << c.name;
    // Either side of each edge of the shown frame: its first and last
    // pixels, and the bar's pixels beside them.
    EXPECT_EQ(To_Frame(placement, {s.x, s.y}), (Point{0, 0})) << c.name;
    EXPECT_EQ(To_Frame(placement, {s.x - 1, s.y - 1}), (Point{0, 0})) << c.name;
    EXPECT_EQ(To_Frame(placement, {s.x + s.width - 1, s.y + s.height - 1}), last) << c.name;
    EXPECT_EQ(To_Frame(placement, {s.x + s.width, s.y + s.height}), last) << c.name;
    // The middle of the screen is the middle of the frame.
    EXPECT_EQ(To_Frame(placement, {c.screenWidth / 2, c.screenHeight / 2}),
              (Point{c.frameWidth / 2, c.frameHeight / 2}))
        << c.name;
  }
}

TEST(Frame_Placement, A_Point_On_A_Drawn_Button_Maps_To_The_Buttons_Frame_Pixel_And_Back) {
  struct Case {
    int32_t screenWidth;
    int32_t screenHeight;
    Point onScreen;
    Point inFrame;
    Pixel_Box button;  // where a 10 x 20 button at the frame point shows
  };
  const Case cases[] = {
      {1280, 1024, {1131, 729}, {565, 348}, {1130, 728, 20, 40}},
      // A scale of 2.25: the box covers every screen pixel the button touches.
      {1920, 1080, {1512, 784}, {565, 348}, {1511, 783, 23, 45}},
      {640, 480, {565, 348}, {565, 348}, {565, 348, 10, 20}},
  };
  for (const Case &c : cases) {
    const Frame_Placement placement = Frame_Placement::Fitted(640, 480, c.screenWidth, c.screenHeight);
    EXPECT_EQ(To_Frame(placement, c.onScreen), c.inFrame) << c.screenWidth;
    const Pixel_Box button = placement.To_Window({c.inFrame.x, c.inFrame.y, 10, 20});
    EXPECT_EQ(button, c.button) << c.screenWidth;
    // Each corner pixel of the box shown lies on the button.
    const Point corners[] = {{button.x, button.y}, {button.x + button.width - 1, button.y + button.height - 1}};
    for (const Point &corner : corners) {
      const Point back = To_Frame(placement, corner);
      EXPECT_GE(back.x, c.inFrame.x - 1) << c.screenWidth;
      EXPECT_LE(back.x, c.inFrame.x + 10) << c.screenWidth;
      EXPECT_GE(back.y, c.inFrame.y - 1) << c.screenWidth;
      EXPECT_LE(back.y, c.inFrame.y + 20) << c.screenWidth;
    }
  }
}

TEST(Frame_Placement, A_Window_Stretches_The_Frame_And_Leaves_Points_Outside_It_Outside) {
  const Frame_Placement same = Frame_Placement::Stretched(640, 480, 640, 480);
  EXPECT_EQ(same.Shown(), (Pixel_Box{0, 0, 640, 480}));
  for (const Point point : {Point{0, 0}, Point{639, 479}, Point{-1, -1}, Point{640, 480}, Point{-300, 900}}) {
    EXPECT_EQ(To_Frame(same, point), point);
  }
  EXPECT_EQ(same.To_Window({5, 6, 7, 8}), (Pixel_Box{5, 6, 7, 8}));

  // A window dragged to twice the frame before the frame follows it.
  const Frame_Placement twice = Frame_Placement::Stretched(320, 240, 640, 480);
  EXPECT_EQ(To_Frame(twice, {101, 51}), (Point{50, 25}));
  EXPECT_EQ(To_Frame(twice, {-2, 480}), (Point{-1, 240}));
  EXPECT_EQ(twice.To_Window({50, 25, 10, 10}), (Pixel_Box{100, 50, 20, 20}));
}

TEST(Frame_Placement, A_Frame_Or_Window_Without_A_Size_Passes_Points_As_They_Are) {
  const Frame_Placement placements[] = {
      Frame_Placement::Fitted(0, 0, 1280, 1024),
      Frame_Placement::Fitted(640, 480, 0, 0),
      Frame_Placement::Stretched(640, 480, 0, 0),
  };
  for (const Frame_Placement &placement : placements) {
    EXPECT_EQ(To_Frame(placement, {700, -3}), (Point{700, -3}));
    EXPECT_EQ(placement.To_Window({1, 2, 3, 4}), (Pixel_Box{1, 2, 3, 4}));
  }
}

}  // namespace frame_placement_test
