/*
 * Makes Game_views on a Game_interface and checks how their viewports keep picks, in which order
 * they draw, what time they pass on and how a cursor position is mapped. The fixture hangs a
 * Witness node into the scene, which notes the viewport and the seconds of each pass, while
 * callbacks added to the views note their own calls. Picks are offered to a viewport directly,
 * without a frame being drawn.
 */
#include "Engine_Fixture.h"

#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_root.h"
#include "v/Structures/Viewport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewport_test {

namespace {

// Remembers what each pass handed it.
class Witness : public Scene_node {
 public:
  // Entries are only added, so the lists run on over several frames: with three viewports, index 3
  // is the first pass of the second frame.
  void render(Render_context &context) override {
    seconds.push_back(context.seconds);
    viewports.push_back(context.viewport);
  }
  std::vector<float> seconds;
  std::vector<Viewport *> viewports;
};

class Viewport_Test : public Engine_Fixture {
 protected:
  // The facade is held by pointer because it is to be made only after the fullscreen option is set
  // to 0.
  Viewport_Test() {
    options.fullscreen.Set(0);
    facade = std::make_unique<Game_interface>(options, services, Take_System());
    EXPECT_TRUE(facade->Set_Display_Mode(640, 480));
    witness = new Witness;
    scene.Root().add_child(witness);
  }
  // Views go first, since each takes its viewport out of the facade. The facade is then reset by
  // hand, because scene and camera are declared after it and would otherwise be destroyed before
  // it.
  ~Viewport_Test() override {
    views.clear();
    facade.reset();
  }

  // The views are held by pointer, so a reference returned here stays good when the vector grows.
  Game_view &View(const bool overlay = false) {
    views.push_back(std::make_unique<Game_view>(*facade, scene, Screen_rect::Full_Screen(), camera, overlay));
    return *views.back();
  }

  using Drawing = std::function<void(Draw_context &)>;
  // A render callback is a plain function with a void pointer and cannot carry captures. The
  // drawing is therefore kept on the heap, where its address stays the same when the vector grows,
  // and the lambda casts the pointer back and calls it.
  void Add(Game_view &view, Drawing drawing) {
    drawings.push_back(std::make_unique<Drawing>(std::move(drawing)));
    view.Add_Render_Callback([](Draw_context &c, void *user) { (*static_cast<Drawing *>(user))(c); },
                             drawings.back().get());
  }

  std::vector<std::unique_ptr<Drawing>> drawings;
  std::unique_ptr<Game_interface> facade;
  Scene_manager scene{options, 0};
  Camera camera{options};
  Witness *witness = nullptr;
  std::vector<std::unique_ptr<Game_view>> views;
};

Renderable *Low_Priority(Renderable &r) {
  r.Set_Flag(Renderable::LOW_PRIORITY_PICK, true);
  return &r;
}

}  // namespace

TEST_F(Viewport_Test, Low_Priority_Picks_Give_Way_To_Normal_Ones) {
  Viewport &viewport = View().Get_Viewport();
  // The order of declaration is the order of creation, which the collected lists follow.
  Renderable lowBefore, normal, lowAfter, other;
  Low_Priority(lowBefore);
  Low_Priority(lowAfter);
  std::vector<Renderable *> picks;

  viewport.Offer_Pick(lowBefore);
  viewport.Collect_Picks(picks);
  EXPECT_EQ(picks, std::vector<Renderable *>{&lowBefore}) << "alone, a low-priority pick counts";

  viewport.Offer_Pick(normal);
  viewport.Offer_Pick(lowAfter);
  // Even a distance of 0.1 does not help a low-priority pick once a normal one is there.
  viewport.Offer_Pick_At(lowAfter, 0.1f);
  viewport.Collect_Picks(picks);
  EXPECT_EQ(picks, std::vector<Renderable *>{&normal}) << "earlier ones removed, later ones ignored";

  // Offered out of creation order, collected in it.
  viewport.Offer_Pick(other);
  viewport.Collect_Picks(picks);
  EXPECT_EQ(picks, (std::vector<Renderable *>{&normal, &other}));
  viewport.Forget(normal);
  viewport.Collect_Picks(picks);
  EXPECT_EQ(picks, std::vector<Renderable *>{&other});
}

TEST_F(Viewport_Test, A_Distance_Offered_Makes_The_Nearest_The_Only_Pick) {
  Viewport &viewport = View().Get_Viewport();
  Renderable near, far, plain, lowBest;
  // A distance of 1 joins the set without becoming the nearest, while 0.6 and then 0.2 do compete
  // for that place.
  Viewport::Receive_Pick(&viewport, plain, 1.0f);
  Viewport::Receive_Pick(&viewport, far, 0.6f);
  Viewport::Receive_Pick(&viewport, near, 0.2f);
  std::vector<Renderable *> picks;
  viewport.Collect_Picks(picks);
  EXPECT_EQ(picks, std::vector<Renderable *>{&near});
  // The next nearest, far at 0.6, does not move up to be the only pick. The whole set counts
  // again, and far precedes plain because it is declared earlier.
  viewport.Forget(near);
  viewport.Collect_Picks(picks);
  EXPECT_EQ(picks, (std::vector<Renderable *>{&far, &plain})) << "the set again, in creation order, once the best is forgotten";

  // A low-priority best is dropped when a normal one comes.
  Viewport &second = View().Get_Viewport();
  Viewport::Receive_Pick(&second, *Low_Priority(lowBest), 0.1f);
  Viewport::Receive_Pick(&second, plain, 1.0f);
  second.Collect_Picks(picks);
  EXPECT_EQ(picks, std::vector<Renderable *>{&plain});
  EXPECT_EQ(Mesh_draw::pickOffer, &Viewport::Receive_Pick) << "the facade makes viewports the mesh draw's receiver";
}

TEST_F(Viewport_Test, A_Disabled_Viewport_Clears_Its_Picks_And_Draws_Nothing) {
  Game_view &view = View();
  Renderable r;
  view.Get_Viewport().Offer_Pick(r);
  view.Get_Viewport().Set_Enabled(false);
  int calls = 0;
  Add(view, [&](Draw_context &) { ++calls; });
  facade->Render_Frame(100);
  // Starts with an entry, so an empty list afterwards shows that Collect_Picks replaces what the
  // vector held.
  std::vector<Renderable *> picks{&r};
  view.Collect_Picks(picks);
  EXPECT_TRUE(picks.empty());
  EXPECT_TRUE(witness->seconds.empty());
  EXPECT_EQ(calls, 0);
}

TEST_F(Viewport_Test, Viewports_Draw_In_List_Order_Overlay_Last_Then_Callbacks_In_Order) {
  // The overlay is made first on purpose: it still has to draw last.
  Game_view &overlay = View(true);
  Game_view &first = View();
  Game_view &second = View();
  std::vector<std::string> calls;
  for (auto [view, name] : {std::pair{&first, "first"}, {&second, "second"}, {&overlay, "overlay"}}) {
    // The lambda runs long after this loop, so it keeps its own string.
    Add(*view, [&calls, name = std::string(name)](Draw_context &c) {
      calls.push_back(name + "@" + std::to_string(c.Frame_Value()));
    });
  }
  Add(first, [&calls](Draw_context &) { calls.push_back("first again"); });
  facade->Render_Frame(500);
  EXPECT_EQ(calls, (std::vector<std::string>{"first@500", "first again", "second@500", "overlay@500"}));
  // Three passes for four callbacks: the second callback of a view does not draw the scene again.
  EXPECT_EQ(witness->viewports, (std::vector<Viewport *>{&first.Get_Viewport(), &second.Get_Viewport(),
                                                          &overlay.Get_Viewport()}));
  EXPECT_EQ(witness->seconds, (std::vector<float>{0.0f, 0.0f, 0.0f})) << "the first pass has 0 seconds";

  calls.clear();
  // Moves first behind second, but not behind the overlay.
  first.Raise();
  facade->Render_Frame(750);
  EXPECT_EQ(calls, (std::vector<std::string>{"second@750", "first@750", "first again", "overlay@750"}));
  // 750 - 500 = 250 milliseconds since the last frame, handed on as 0.25 seconds.
  EXPECT_FLOAT_EQ(witness->seconds[3], 0.25f);

  // Index 1 is first. Two views remain but the list has one entry, so the overlay's viewport is
  // not counted in it.
  views.erase(views.begin() + 1);
  EXPECT_EQ(facade->Viewports().size(), 1u) << "a view takes its viewport with it";
}

TEST_F(Viewport_Test, The_Cursor_Counts_As_Inside_On_Every_Edge) {
  // The rectangle starts at (10, 20) and is 100 by 50. The left edge maps to -1 and the right to
  // 1, the top to 1 and the bottom to -1, so the middle (60, 45) gives (0, 0).
  struct Case {
    float x, y;
    bool inside;
    float screenX, screenY;
  } cases[] = {
      {10.0f, 20.0f, true, -1.0f, 1.0f},     {110.0f, 70.0f, true, 1.0f, -1.0f},
      {60.0f, 45.0f, true, 0.0f, 0.0f},      {110.01f, 45.0f, false, 0, 0},
      {60.0f, 70.01f, false, 0, 0},          {9.99f, 45.0f, false, 0, 0},
      {60.0f, 19.99f, false, 0, 0},
  };
  for (const Case &c : cases) {
    // 5 is outside the range of results, so a value left unwritten would show.
    float screen[2] = {5.0f, 5.0f};
    EXPECT_EQ(Viewport::Screen_Point(c.x, c.y, 10.0f, 20.0f, 100.0f, 50.0f, screen), c.inside) << c.x << "," << c.y;
    if (c.inside) {
      EXPECT_FLOAT_EQ(screen[0], c.screenX);
      EXPECT_FLOAT_EQ(screen[1], c.screenY);
    }
  }
  Game_view &view = View();
  facade->Render_Frame(0);
  EXPECT_EQ(view.Get_Landscape_Pick().x, 1.0f) << "no landscape, no pick";
  // Both start at 9 to prove that the call writes 0 when there is no landscape.
  uint16_t column = 9, row = 9;
  view.Get_Pick_Tile(column, row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(scene.Height_At(3.0f, 4.0f), 0.0f);
}

}  // namespace viewport_test
