#include "Engine_Fixture.h"
#include "Recording_Rasteriser_driver.h"

#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"

#include <memory>
#include <string>
#include <vector>

namespace view_callback_flush_test {

namespace {

// Writes each flush into the same list as the callbacks, so that their order
// shows.
class Flush_recording_driver : public Recording_Rasteriser_driver {
 public:
  Flush_recording_driver(Display_system *display, Engine_options &options, std::vector<std::string> &events)
      : Recording_Rasteriser_driver(display, options, true, 640, 480), events(events) {}
  void flush() override { events.push_back("flush"); }

 private:
  std::vector<std::string> &events;
};

struct Callback {
  std::vector<std::string> *events;
  std::string name;
};

void Record(Draw_context &, void *argument) {
  const Callback &callback = *static_cast<Callback *>(argument);
  callback.events->push_back(callback.name);
}

}  // namespace

// What one callback batched is on the screen before the next one draws, so
// that an overlay drawn later covers it and a view's text never waits for
// the next view's geometry.
TEST(View_callback_flush, Each_Callback_Runs_In_Order_With_A_Flush_After_It) {
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Game_interface facade(options, services, nullptr);
  std::vector<std::string> events;
  facade.Display()->Install_Driver(std::make_unique<Flush_recording_driver>(facade.Display(), options, events));
  Scene_manager scene(options, 0);
  Camera camera(options);
  Game_view first(facade, scene, Screen_rect::Full_Screen(), camera, false);
  Game_view second(facade, scene, Screen_rect::Full_Screen(), camera, false);
  Callback callbacks[] = {{&events, "first a"}, {&events, "first b"}, {&events, "second"}};
  first.Add_Render_Callback(Record, &callbacks[0]);
  first.Add_Render_Callback(Record, &callbacks[1]);
  second.Add_Render_Callback(Record, &callbacks[2]);

  facade.Render_Frame(40);

  std::vector<std::string> called;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i] == "flush") {
      continue;
    }
    called.push_back(events[i]);
    ASSERT_LT(i + 1, events.size()) << events[i];
    EXPECT_EQ(events[i + 1], "flush") << "after " << events[i];
    EXPECT_GT(i, 0u) << "the scene is flushed before " << events[i] << " draws over it";
  }
  EXPECT_EQ(called, (std::vector<std::string>{"first a", "first b", "second"}));
}

}  // namespace view_callback_flush_test
