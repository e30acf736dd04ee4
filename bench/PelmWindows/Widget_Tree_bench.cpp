/*
 * Measures a widget tree's hit testing, hover tracking and drawing, and the drawing of a long
 * list, most of them beside a plain reference doing comparable work by hand. Each benchmark builds
 * its own engine on the recording device, then a tree of windows and buttons or a list, outside
 * the timed loop. Pointer benchmarks go through one shared grid of screen points; drawing
 * benchmarks run a draw callback through Draw_Frame, which also empties the device's log. The
 * engine has to be declared before the widgets, so that they are destroyed while the application
 * still exists.
 */
#include "Toolkit_Bench_Engine.h"

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwWindow.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace widget_tree_bench {

namespace {

constexpr int32_t SCREEN_WIDTH = 1024;
constexpr int32_t SCREEN_HEIGHT = 768;
// 20 windows of 24 buttons: 500 widgets made by their owner (each window
// adds its client window and close button).
constexpr int32_t WINDOW_COLUMNS = 5;
constexpr int32_t WINDOW_ROWS = 4;
constexpr int32_t BUTTON_COLUMNS = 4;
constexpr int32_t BUTTON_ROWS = 6;
// 5 * 4 * (1 + 4 * 6) = 500, the items one drawn frame counts as; the windows' own client windows
// and close buttons are left out.
constexpr int32_t WIDGETS = WINDOW_COLUMNS * WINDOW_ROWS * (1 + BUTTON_COLUMNS * BUTTON_ROWS);
// Points of the hit tests: a grid over the whole screen.
constexpr int32_t POINT_COLUMNS = 16;
constexpr int32_t POINT_ROWS = 12;
constexpr int32_t LIST_ROWS = 10000;
// One name for three uses: the font file written to the data folder, the application's font and
// the font the row printing loads.
constexpr const char *FONT = "Bench.TTF";

// A TrueType font in a data folder of its own, a recording device of
// 1024 x 768 and an application object on it.
struct Toolkit_Engine : Toolkit_Bench_Engine {
  Toolkit_Engine()
      : Toolkit_Bench_Engine("qv_widget_bench", SCREEN_WIDTH, SCREEN_HEIGHT, [](const std::filesystem::path &root) {
          // Both files are written in the base's fill step, which runs before the folder is
          // mounted. The face keeps the file name that the font description refers to as its
          // typeface.
          Write_Face(root / "data.pmp");
          Write(root / "data.pmp" / FONT, "glyph_width 0 glyph_height 12 locale ANSI typeface DejaVuSans.ttf");
        }) {
    // The base constructor has already made and initialised the application by now, and the font
    // file is in the mounted folder.
    application->SetFont(FONT, false);
  }
};

// Places the widget over the pixel rectangle of the screen.
void Place(CPwWidget &widget, const float left, const float top, const float right, const float bottom) {
  // Pixels become fractions of the screen: a right edge of 512 is stored as 0.5.
  widget.SetRectValues(left / SCREEN_WIDTH, top / SCREEN_HEIGHT, right / SCREEN_WIDTH, bottom / SCREEN_HEIGHT);
  widget.Show(true);
}

// The 20 windows in a grid over the screen, each with a grid of captioned
// buttons over its client area.
class Widget_Tree {
 public:
  explicit Widget_Tree(CPwApplication &application) {
    const float windowWidth = static_cast<float>(SCREEN_WIDTH) / WINDOW_COLUMNS;
    const float windowHeight = static_cast<float>(SCREEN_HEIGHT) / WINDOW_ROWS;
    for (int32_t row = 0; row < WINDOW_ROWS; ++row) {
      for (int32_t column = 0; column < WINDOW_COLUMNS; ++column) {
        CPwWindow *const window = new CPwWindow;
        window->SetTitle(L"Window");
        application.AddChild(window);
        const float left = windowWidth * static_cast<float>(column);
        const float top = windowHeight * static_cast<float>(row);
        // The 4 pixels taken off leave a gap between neighbours. The first window covers x 0 to
        // 200.8 and y 0 to 188 of its 204.8 x 192 cell.
        Place(*window, left, top, left + windowWidth - 4.0f, top + windowHeight - 4.0f);
        widgets.push_back(window);
        // The buttons start 26 pixels below the window's top, and the height less 30 ends them at
        // its bottom: 26 + 162 = 188 in the first row.
        Add_Buttons(*window, left, top + 26.0f, windowWidth - 4.0f, windowHeight - 30.0f);
      }
    }
  }
  ~Widget_Tree() {
    // A window is listed before its buttons, so going backwards destroys each button before the
    // window it was added to.
    for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
      (*widget)->Destroy();
    }
  }
  Widget_Tree(const Widget_Tree &) = delete;
  Widget_Tree &operator=(const Widget_Tree &) = delete;

  size_t Count() const { return widgets.size(); }

 private:
  void Add_Buttons(CPwWindow &window, const float left, const float top, const float width, const float height) {
    const float buttonWidth = width / BUTTON_COLUMNS;
    const float buttonHeight = height / BUTTON_ROWS;
    for (int32_t row = 0; row < BUTTON_ROWS; ++row) {
      for (int32_t column = 0; column < BUTTON_COLUMNS; ++column) {
        CPwButton *const button = new CPwButton;
        button->SetText(L"Button");
        window.AddChild(button);
        const float x = left + buttonWidth * static_cast<float>(column);
        const float y = top + buttonHeight * static_cast<float>(row);
        // Each button is 2 pixels inside its 50.2 x 27 cell on every side, so it measures 46.2 x
        // 23 and leaves 4 pixels between neighbours.
        Place(*button, x + 2.0f, y + 2.0f, x + buttonWidth - 2.0f, y + buttonHeight - 2.0f);
        widgets.push_back(button);
      }
    }
  }

  // Windows and buttons in the order they were made; the destructor relies on that order.
  std::vector<CPwWidget *> widgets;
};

struct Point {
  int32_t x;
  int32_t y;
};

// The centres of 16 x 12 equal cells, row by row: 192 points 64 pixels apart, from (32, 32) to
// (992, 736). None lies on the screen's edge.
std::vector<Point> Grid_Points() {
  std::vector<Point> points;
  for (int32_t row = 0; row < POINT_ROWS; ++row) {
    for (int32_t column = 0; column < POINT_COLUMNS; ++column) {
      points.push_back({(2 * column + 1) * SCREEN_WIDTH / (2 * POINT_COLUMNS),
                        (2 * row + 1) * SCREEN_HEIGHT / (2 * POINT_ROWS)});
    }
  }
  return points;
}

bool Contains(const CPwWidget &widget, const Point &point) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  widget.GetScreenRect(left, top, right, bottom);
  const float x = static_cast<float>(point.x);
  const float y = static_cast<float>(point.y);
  // A rectangle whose right and bottom are both 0 counts as holding every point, so the walk still
  // goes into such a widget's children. Otherwise left and top belong to the widget and right and
  // bottom do not, so a point on a shared edge is in one widget only.
  return (right == 0.0f && bottom == 0.0f) || (left <= x && x < right && top <= y && y < bottom);
}

// The reference: the deepest visible widget under the point, found by
// walking the same tree topmost first, without asking any widget whether
// it takes part.
const CPwWidget *Plain_Walk(const CPwWidget &widget, const Point &point) {
  const std::vector<CPwWidget *> &children = widget.GetChildren();
  // Later children are taken as lying on top, hence last to first. The test lowers i after
  // comparing it, so an empty list ends at once without the unsigned index wrapping round.
  for (size_t i = children.size(); i-- > 0;) {
    const CPwWidget &child = *children[i];
    if (!child.IsVisible() || !Contains(child, point)) {
      continue;
    }
    const CPwWidget *const deeper = Plain_Walk(child, point);
    // The first child that holds the point settles the answer: siblings beneath it are not tried,
    // even when nothing deeper is found. The widget the walk started from is never the answer; a
    // point outside all its children gives null.
    return deeper != nullptr ? deeper : &child;
  }
  return nullptr;
}

// The reference of drawing: one filled rectangle per visible widget.
void Plain_Fill(const CPwWidget &widget, Draw_context &context) {
  for (const CPwWidget *child : widget.GetChildren()) {
    if (!child->IsVisible()) {
      // A hidden widget takes its whole subtree with it, as in the hit test's reference.
      continue;
    }
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    child->GetScreenRect(left, top, right, bottom);
    // The parent is filled before its children, so they are painted over it.
    context.Fill_Rect(left, top, right, bottom, Colour::White, Colour::White, Colour::White, Colour::White);
    Plain_Fill(*child, context);
  }
}

void BM_Hit_Test(benchmark::State &state) {
  Toolkit_Engine engine;
  const Widget_Tree tree(*engine.application);
  const std::vector<Point> points = Grid_Points();
  for (auto _ : state) {
    for (const Point &point : points) {
      benchmark::DoNotOptimize(engine.application->HitTest(CPwWidget::KIND_LEFT_DOWN, point.x, point.y));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void BM_Plain_Walk(benchmark::State &state) {
  Toolkit_Engine engine;
  const Widget_Tree tree(*engine.application);
  const std::vector<Point> points = Grid_Points();
  for (auto _ : state) {
    for (const Point &point : points) {
      benchmark::DoNotOptimize(Plain_Walk(*engine.application, point));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// The idle step's hover tracking with the cursor on a new point each time:
// a hit test, a leave and an enter.
void BM_Hover(benchmark::State &state) {
  Toolkit_Engine engine;
  const Widget_Tree tree(*engine.application);
  const std::vector<Point> points = Grid_Points();
  for (auto _ : state) {
    for (const Point &point : points) {
      // Successive points are at least 64 pixels apart and a button is 46.2 wide, so no button is
      // under the cursor twice running.
      engine.renderer->cursorX = static_cast<float>(point.x);
      engine.renderer->cursorY = static_cast<float>(point.y);
      engine.application->OnIdle();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void BM_Draw_Tree(benchmark::State &state) {
  Toolkit_Engine engine;
  const Widget_Tree tree(*engine.application);
  Draw_context context(CPwApplication::DrawWidgetTree, engine.application);
  size_t calls = 0;
  for (auto _ : state) {
    // The time includes reading and clearing the device's log, which Draw_Frame does on each call.
    // The counters below show the last frame.
    calls = engine.Draw_Frame(context);
  }
  state.counters["device_calls"] = static_cast<double>(calls);
  state.counters["draws"] = static_cast<double>(engine.draws);
  state.SetItemsProcessed(state.iterations() * WIDGETS);
  state.counters["widgets"] = static_cast<double>(tree.Count());
}

// The reference of the tree's draws: the very primitives one frame of the
// tree drew (its frames, fills and glyph rectangles, the same vertices),
// sent to the same device as one draw of each kind.
void BM_Tree_Primitives_As_One_Batch(benchmark::State &state) {
  Toolkit_Engine engine;
  const Widget_Tree tree(*engine.application);
  Draw_context context(CPwApplication::DrawWidgetTree, engine.application);
  // Draw_Frame empties the log, so the gathering after it sees one frame's draws and none of the
  // calls made during set-up.
  engine.Draw_Frame(context);
  const auto kinds = engine.Gather_Frame(context);
  platform::Render_Device &device = *engine.engine->driver->Device();
  uint32_t primitives = 0;
  for (const auto &kind : kinds) {
    primitives += kind.count;
  }
  for (auto _ : state) {
    for (const auto &kind : kinds) {
      device.Set_Vertex_Shader(kind.fvf);
      benchmark::DoNotOptimize(device.Draw_Primitive_Up(kind.type, kind.count, kind.vertices, kind.stride));
    }
    // Without this the recorded calls, with their vertices, would pile up over the iterations.
    engine.engine->system->Log().Clear();
  }
  state.counters["draws"] = static_cast<double>(kinds.size());
  state.counters["primitives"] = static_cast<double>(primitives);
  state.SetItemsProcessed(state.iterations() * WIDGETS);
}

void BM_Plain_Fill(benchmark::State &state) {
  Toolkit_Engine engine;
  const Widget_Tree tree(*engine.application);
  Draw_context context([](Draw_context &c, void *application) { Plain_Fill(*static_cast<CPwWidget *>(application), c); },
                       engine.application);
  size_t calls = 0;
  for (auto _ : state) {
    calls = engine.Draw_Frame(context);
  }
  state.counters["device_calls"] = static_cast<double>(calls);
  state.SetItemsProcessed(state.iterations() * WIDGETS);
}

// A list of 10 000 rows filling most of the screen, drawn once a frame.
struct Long_List {
  explicit Long_List(CPwApplication &application) : list(new CPwListBox) {
    application.AddChild(list);
    Place(*list, 100.0f, 50.0f, 900.0f, 700.0f);
    list->AddColumn(L"Name", 0.6f);
    list->AddColumn(L"Number", 0.4f);
    for (int32_t row = 0; row < LIST_ROWS; ++row) {
      const int32_t index = list->AddRow(L"Row " + std::to_wstring(row), nullptr);
      list->SetItemText(index, 1, std::to_wstring(row * 7));
    }
    // Selects the middle row, index 5000.
    list->SetSelection(LIST_ROWS / 2);
  }
  ~Long_List() { list->Destroy(); }
  Long_List(const Long_List &) = delete;
  Long_List &operator=(const Long_List &) = delete;

  CPwListBox *list;
};

void BM_List_10000_Rows(benchmark::State &state) {
  Toolkit_Engine engine;
  const Long_List rows(*engine.application);
  // The callback draws the list alone, without walking the application's tree.
  Draw_context context([](Draw_context &c, void *list) { static_cast<CPwListBox *>(list)->Draw(c); }, rows.list);
  size_t calls = 0;
  for (auto _ : state) {
    calls = engine.Draw_Frame(context);
  }
  state.counters["device_calls"] = static_cast<double>(calls);
  // One item is one frame, not one row.
  state.SetItemsProcessed(state.iterations());
}

// The reference: the same visible rows' texts printed where the list puts
// them, read straight from the list.
struct Printed_Rows {
  CPwListBox *list;
  Font_reference *font;
};

void BM_Print_Visible_Rows(benchmark::State &state) {
  Toolkit_Engine engine;
  const Long_List rows(*engine.application);
  // One frame drawn first, so that the list knows its visible rows.
  Draw_context listContext([](Draw_context &c, void *list) { static_cast<CPwListBox *>(list)->Draw(c); }, rows.list);
  engine.Draw_Frame(listContext);
  Printed_Rows printed{rows.list, engine.fonts->Load(FONT)};
  Draw_context context(
      [](Draw_context &c, void *argument) {
        const Printed_Rows &rowsToPrint = *static_cast<Printed_Rows *>(argument);
        c.Set_Font(rowsToPrint.font);
        const int32_t top = rowsToPrint.list->GetTopRow();
        // The end is included, so one row more than the visible count is asked for; a row or
        // column without text answers null and is skipped.
        for (int32_t row = top; row <= top + rowsToPrint.list->GetVisibleRows(); ++row) {
          for (int32_t column = 0; column < 2; ++column) {
            const std::wstring *const text = rowsToPrint.list->GetItemText(row, column);
            if (text != nullptr) {
              // The list's left edge is 100 and its first column takes 0.6 of 800 pixels, so the
              // columns' texts start at 110 and 590, 10 pixels in. Rows go down from 60 in steps
              // of 14.
              c.Print_Plain_Text(110 + column * 480, 60 + (row - top) * 14, *text);
            }
          }
        }
      },
      &printed);
  size_t calls = 0;
  for (auto _ : state) {
    calls = engine.Draw_Frame(context);
  }
  state.counters["device_calls"] = static_cast<double>(calls);
  state.SetItemsProcessed(state.iterations());
}

// No benchmark here sets a size or an "against" label, so the bench entry prints no ratio lines
// for them: compare each with its reference in the table.
BENCHMARK(BM_Hit_Test);
BENCHMARK(BM_Plain_Walk);
BENCHMARK(BM_Hover);
BENCHMARK(BM_Draw_Tree);
BENCHMARK(BM_Tree_Primitives_As_One_Batch);
BENCHMARK(BM_Plain_Fill);
BENCHMARK(BM_List_10000_Rows);
BENCHMARK(BM_Print_Visible_Rows);

}  // namespace

}  // namespace widget_tree_bench
