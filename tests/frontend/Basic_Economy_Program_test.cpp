#include "Program_Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace basic_economy_program_test {

namespace {

struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;

  // How many pixels of the rectangle (right and bottom excluded) pass.
  int32_t Count(const uint32_t left, const uint32_t top, const uint32_t right, const uint32_t bottom,
                const std::function<bool(uint32_t r, uint32_t g, uint32_t b)> &test) const {
    int32_t count = 0;
    for (uint32_t y = top; y < bottom && y < height; ++y) {
      for (uint32_t x = left; x < right && x < width; ++x) {
        const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
        count += test((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) ? 1 : 0;
      }
    }
    return count;
  }
  // The patches of touching pixels (by side or corner) of the rectangle
  // that pass: each one's span, the larger of its width and height.
  std::vector<uint32_t> Patch_Spans(const uint32_t left, const uint32_t top, const uint32_t right,
                                    const uint32_t bottom,
                                    const std::function<bool(uint32_t r, uint32_t g, uint32_t b)> &test) const {
    const uint32_t w = std::min(right, width) - std::min(left, right);
    const uint32_t h = std::min(bottom, height) - std::min(top, bottom);
    std::vector<uint8_t> passes(size_t{w} * h, 0);
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        const uint32_t pixel = pixels[size_t{top + y} * width + left + x];
        passes[size_t{y} * w + x] = test((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) ? 1 : 0;
      }
    }
    std::vector<uint32_t> spans;
    std::vector<size_t> pending;
    for (size_t start = 0; start < passes.size(); ++start) {
      if (passes[start] != 1) {
        continue;
      }
      uint32_t x0 = w;
      uint32_t y0 = h;
      uint32_t x1 = 0;
      uint32_t y1 = 0;
      passes[start] = 2;
      pending.assign(1, start);
      while (!pending.empty()) {
        const size_t at = pending.back();
        pending.pop_back();
        const auto x = static_cast<uint32_t>(at % w);
        const auto y = static_cast<uint32_t>(at / w);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
        for (uint32_t ny = y > 0 ? y - 1 : 0; ny <= y + 1 && ny < h; ++ny) {
          for (uint32_t nx = x > 0 ? x - 1 : 0; nx <= x + 1 && nx < w; ++nx) {
            if (passes[size_t{ny} * w + nx] == 1) {
              passes[size_t{ny} * w + nx] = 2;
              pending.push_back(size_t{ny} * w + nx);
            }
          }
        }
      }
      spans.push_back(std::max(x1 - x0, y1 - y0));
    }
    return spans;
  }
  // Pixels of the rectangle that differ from another picture's.
  int32_t Differences(const Picture &other, const uint32_t left, const uint32_t top, const uint32_t right,
                      const uint32_t bottom) const {
    int32_t count = 0;
    for (uint32_t y = top; y < bottom && y < height && y < other.height; ++y) {
      for (uint32_t x = left; x < right && x < width && x < other.width; ++x) {
        count += pixels[static_cast<size_t>(y) * width + x] != other.pixels[static_cast<size_t>(y) * other.width + x];
      }
    }
    return count;
  }
};

Picture Load(const std::string &path) {
  Picture picture;
  EXPECT_TRUE(Read_Stored_Png(path, picture.width, picture.height, picture.pixels)) << path;
  EXPECT_EQ(picture.pixels.size(), size_t{picture.width} * picture.height) << path;
  if (picture.pixels.size() != size_t{picture.width} * picture.height) {
    picture = Picture{};
  }
  return picture;
}

// Every "unit" line's ground place, by unit id, in the order printed.
struct Place {
  float x;
  float z;
};
std::map<int32_t, std::vector<Place>> Unit_Places(const std::string &output) {
  std::map<int32_t, std::vector<Place>> places;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    double seconds = 0.0;
    int32_t id = 0;
    Place place{};
    if (std::sscanf(line.c_str(), "unit %lf %d %f %f", &seconds, &id, &place.x, &place.z) == 4) {
      places[id].push_back(place);
    }
  }
  return places;
}

// The selection ring's dashes: the demo draws them in pale yellow.
bool Ring_Yellow(const uint32_t r, const uint32_t g, const uint32_t b) {
  return r > 180 && g > 160 && b < 130 && r > b + 80;
}

// The three Peasants right of Basic Economy's Manor, chosen with a box: their
// rings lie on the ground as dashes round each of them, and nowhere else; the
// building panel's civic tab, empty for them, leaves the panel as it was; a
// right click on the minimap's north-east sends them walking that way.
TEST_F(Program_Run, Chosen_Peasants_Wear_Their_Rings_Keep_Their_Tab_And_Walk_Where_The_Minimap_Is_Clicked) {
  const Run_Result run = Run({"--level", "Save_Games\\Basic Economy.lvl", "--unit-report", "1", "--script",
                              Script("game_tabs_minimap_and_rings.txt")});
  ASSERT_EQ(0, run.status) << run.output;

  // Each ring is a round of short dashes about its Peasant; a dash drawn
  // over the whole tiles under it streaks on across them.
  const Picture rings = Load(In_Area("rings.png"));
  const std::vector<uint32_t> spans = rings.Patch_Spans(240, 130, 560, 300, Ring_Yellow);
  EXPECT_GE(spans.size(), 10u);
  for (const uint32_t span : spans) {
    EXPECT_LE(span, 30u);
  }

  // The military and economic tabs and the first column of buttons are
  // drawn as before the click (the cursor and the civic tab's tooltip lie
  // beside them on 640 x 480).
  const Picture before = Load(In_Area("tabs_before.png"));
  const Picture after = Load(In_Area("tabs_after.png"));
  EXPECT_EQ(before.Differences(after, 10, 9, 30, 29), 0) << "military tab";
  EXPECT_EQ(before.Differences(after, 60, 9, 77, 29), 0) << "economic tab";
  EXPECT_EQ(before.Differences(after, 10, 45, 40, 100), 0) << "buttons";

  const std::map<int32_t, std::vector<Place>> places = Unit_Places(run.output);
  for (const int32_t peasant : {101, 102, 103}) {
    SCOPED_TRACE(peasant);
    const auto found = places.find(peasant);
    ASSERT_TRUE(found != places.end() && found->second.size() >= 2) << run.output;
    const Place &first = found->second.front();
    const Place &last = found->second.back();
    EXPECT_GT(last.x - first.x, 3.0f);
    EXPECT_GT(last.z - first.z, 3.0f);
  }
}

// The level's mark on its own workers and works.
const std::string LEVEL_MARK = "ITEM \"Set By The Level\" 1";

// Basic Economy with its Farm a blow from raised, a Peasant bringing a
// hundred wood to hand in and the Manor training two Peasants, saved beside
// the data as "Save_Games\\Objectives.lvl".
class Tutorial_Objectives : public Program_Run {
 protected:
  void Write_Level() {
    std::string level = Packed_Text(L"Save_Games\\Basic Economy.lvl");
    const auto insert_after = [&level](const std::string &start, const std::string &anchor, const std::string &text) {
      const size_t from = level.find(start);
      ASSERT_NE(from, std::string::npos) << start;
      const size_t at = level.find(anchor, from);
      ASSERT_NE(at, std::string::npos) << anchor;
      level.insert(at + anchor.size(), text);
    };
    // The Farm and the wood count as the player's: the marks of the level's
    // own work come off.
    for (size_t at = level.find(LEVEL_MARK); at != std::string::npos; at = level.find(LEVEL_MARK)) {
      level.erase(at, LEVEL_MARK.size());
    }
    ASSERT_NO_FATAL_FAILURE(insert_after("BUILDING 130 \"Farm Foundation\"", "\"Farm Foundation\"",
                                         "\nITEM \"Hit Points\" 80"));
    ASSERT_NO_FATAL_FAILURE(insert_after("CHARACTER 104 \"Peasant\"", "\"Peasant\"", "\nITEM \"Carried Wood\" 100"));
    std::string orders = "\nORDER_CONFIGURATION\nUNIQUE_ORDER_ID 2";
    for (const char *const id : {"0", "1"}) {
      orders += std::string("\nORDER \"Spawn Peasant\"\nPROCESS_STATE 0\nORDER_ID ") + id +
                "\nTASK \"Train\"\nSPAWN_BLUEPRINT CHARACTER \"Peasant\"\nPROCESS_STATE 0\nTASK_ID 0\nEND_TASK"
                "\nCURRENT_TASK 0\nEND_ORDER";
    }
    orders += "\nEND_ORDER_CONFIGURATION";
    ASSERT_NO_FATAL_FAILURE(insert_after("BUILDING 100 \"Manor\"", "APPEARANCE \"Default\" \"Default\"", orders));
    std::filesystem::create_directories(area.path / "saved" / "Save_Games");
    std::ofstream(area.path / "saved" / "Save_Games" / "Objectives.lvl", std::ios::binary) << level;
  }
};

// The window's dimmed text of a goal met, and its gold of one still open.
bool Dim(const uint32_t r, const uint32_t g, const uint32_t b) {
  return r > 120 && r < 190 && g > 130 && g < 195 && b > 160 && b < 220 && b > r + 15;
}
bool Gold(const uint32_t r, const uint32_t g, const uint32_t b) {
  return r > 150 && g > 140 && b < 120 && r > b + 50;
}
// The window's dark blue ground.
bool Window_Blue(const uint32_t r, const uint32_t g, const uint32_t b) { return b > 90 && b > r + 50 && b > g + 50; }

// The first goal met, the objectives are read and put away with Enter; all
// three met, the level says it is won (the message's Next level button)
// and ends, the goals stand dimmed, and the save keeps each one as met.
TEST_F(Tutorial_Objectives, Goals_Met_Stand_Dimmed_And_The_Level_Ends_Won_Keeping_Them_Met) {
  ASSERT_NO_FATAL_FAILURE(Write_Level());
  const Run_Result run = Run({"--level", "Save_Games\\Objectives.lvl", "--save-on-exit", "Objectives_End", "--script",
                              Script("tutorial_objectives_met.txt")});
  ASSERT_EQ(0, run.status) << run.output;

  // The window, then none, over the map.
  EXPECT_GT(Load(In_Area("objectives_open.png")).Count(330, 130, 620, 400, Window_Blue), 10000);
  EXPECT_LT(Load(In_Area("objectives_closed.png")).Count(330, 130, 620, 400, Window_Blue), 100);
  // The goals' lines, right of the map.
  const Picture shown = Load(In_Area("objectives.png"));
  EXPECT_GT(shown.Count(390, 130, 600, 310, Dim), 200);
  EXPECT_LT(shown.Count(390, 130, 600, 310, Gold), 20);
  // The level ended with the player its victor: the game still runs at
  // the quit, and nothing restarted it.
  EXPECT_EQ(run.output.find("game end\n"), std::string::npos) << run.output;

  // The save keeps each goal as met.
  std::ifstream in(area.path / "saved" / "Save_Games" / "Objectives_End.sav", std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const char *const goal : {"FARM", "WOOD", "PEASANTS"}) {
    EXPECT_NE(saved.find(std::string("MISSION_OBJECTIVE BASIC_ECONOMY_OBJECTIVE_") + goal + " SHOW_INACTIVE"),
              std::string::npos)
        << goal;
  }
  // The clock stopped with the level.
  EXPECT_NE(saved.find("\n    PAUSED 1 \n"), std::string::npos);
}

// The marks of the objectives' map (the fallback marker, pure magenta).
bool Magenta(const uint32_t r, const uint32_t g, const uint32_t b) { return r > 230 && g < 40 && b > 230; }

// The won level leads on: Enter takes its Next level, and Basic Military
// starts with its briefing, whose whole text shows at once (the script
// fails while the text block's Down button stays); once the clip is over
// the level's two goals stand open right of the map, which marks the two
// wolves where they stand. Played by the mouse from there, the level is won
// (the script fails unless "Well done!" shows) and leads on to Advanced
// Military. The objectives, open as the wolves fall, lose both marks, and
// the won level's window waits behind them (the script fails unless the
// marks go and the window stays hidden until O).
TEST_F(Tutorial_Objectives, The_Won_Level_Leads_On_To_Basic_Military_Which_The_Mouse_Wins_On_To_Advanced_Military) {
  ASSERT_NO_FATAL_FAILURE(Write_Level());
  const Run_Result run =
      Run({"--level", "Save_Games\\Objectives.lvl", "--script", Script("tutorial_leads_on.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  const size_t ended = run.output.find("game end\n");
  ASSERT_NE(ended, std::string::npos) << run.output;
  const size_t next = run.output.find("game start Save_Games\\Basic Military.lvl\n", ended);
  ASSERT_NE(next, std::string::npos) << run.output;
  const size_t opened = run.output.find("clip \"Manor Flyby\" opened\n", next);
  ASSERT_NE(opened, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("clip \"Manor Flyby\" closed\n", opened), std::string::npos) << run.output;
  Expect_Picture(In_Area("clip_playing.png"));
  Expect_Picture(In_Area("clip_over.png"));
  const Picture objectives = Load(In_Area("objectives.png"));
  EXPECT_GT(objectives.Count(390, 130, 600, 310, Gold), 200);
  // Two marks of 16 pixels square, overlapping, about the wolves at (72,
  // 112) and (77, 115) of the 280-unit level on the 300-pixel map; none
  // elsewhere on it.
  EXPECT_GT(objectives.Count(105, 245, 150, 290, Magenta), 300);
  EXPECT_EQ(objectives.Count(45, 85, 345, 385, Magenta), objectives.Count(105, 245, 150, 290, Magenta));
  const size_t military_ended = run.output.find("game end\n", opened);
  ASSERT_NE(military_ended, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("game start Save_Games\\Advanced Military.lvl\n", military_ended), std::string::npos)
      << run.output;
  const Picture fallen = Load(In_Area("military_won_under_objectives.png"));
  EXPECT_GT(fallen.Count(390, 130, 600, 310, Dim), 200);
  EXPECT_EQ(fallen.Count(45, 85, 345, 385, Magenta), 0);
  Expect_Picture(In_Area("military_won.png"));
  Expect_Picture(In_Area("advanced_military.png"));
}

}  // namespace

}  // namespace basic_economy_program_test
