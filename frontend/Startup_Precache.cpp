/*
 * Loads the listed animations and sprites while the engine keeps drawing a backdrop and a progress
 * bar. Run reads both lists first, because their promised counts set the bar's scale, then loads
 * entry by entry and lets Progress_Frames draw between them. The bar's callback follows a local
 * variable of Run through a pointer. Loaded resources collect in two vectors until Release hands
 * them back.
 */
#include "frontend/Startup_Precache.h"

#include "core/Random_access_file.h"
#include "core/Text_Encoding.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "frontend/Startup_Checks.h"
#include "platform/Tick_Count.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"

#include <algorithm>

namespace {

// The text between the line's first double quote and the next one or the
// line's end; empty without a quote.
std::string Quoted_Name(const std::string &line) {
  const size_t open = line.find('"');
  if (open == std::string::npos) {
    return std::string();
  }
  // A newline ends the name too, so a line that lacks its closing quote does not carry the line
  // end into the name.
  const size_t close = line.find_first_of("\"\n", open + 1);
  return line.substr(open + 1, (close == std::string::npos ? line.size() : close) - open - 1);
}

// Renders a frame when the interval has passed since the last one.
class Progress_Frames {
 public:
  Progress_Frames(Game_interface &facade, uint32_t &framesDrawn) : facade(facade), framesDrawn(framesDrawn) {}
  void Draw() {
    facade.Render_Frame(platform::GetTickCount());
    ++framesDrawn;
    // The clock is read again after rendering, so the time a slow frame takes does not count
    // towards the interval.
    lastDrawn = platform::GetTickCount();
  }
  void Draw_When_Due() {
    // Asked only between loads, so one long load delays the next frame until it is done.
    if (platform::GetTickCount() - lastDrawn > Startup_Precache::REDRAW_INTERVAL_MS) {
      Draw();
    }
  }

 private:
  Game_interface &facade;
  uint32_t &framesDrawn;
  uint32_t lastDrawn = 0;
};

}  // namespace

bool Read_Precache_List(const std::wstring &name, std::vector<std::string> &names, uint32_t &count) {
  // Cleared before anything can fail: Run ignores the result and relies on an empty list and a
  // count of 0. An opened list without a first line also returns false.
  names.clear();
  count = 0;
  Random_access_file list;
  std::string line;
  if (!list.Open(name, true) || !list.Read_Line(line)) {
    return false;
  }
  // Only the number that starts the line matters, and a negative one counts as 0. The count stays
  // as promised even when names run short: 10 promised and 7 present leave the bar at 0.7.
  const int32_t promised = Data_Version_Value(line);
  count = promised > 0 ? static_cast<uint32_t>(promised) : 0u;
  // A count larger than the list reads what is there.
  for (uint32_t i = 0; i < count && list.Read_Line(line); ++i) {
    names.push_back(Quoted_Name(line));
  }
  return true;
}

void Draw_Precache_Progress(Draw_context &context, void *const progressValue) {
  // Adding up rounded steps can end slightly above 1, which is cut here.
  const float progress = std::min(*static_cast<const float *>(progressValue), 1.0f);
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  const float left = 0.15f * width;
  const float right = 0.85f * width;
  const float top = 0.913f * height;
  const float bottom = top + 0.02f * height;
  // In a view 800 wide the bar runs from 120 to 680, and a progress of 0.5 puts the border at 400.
  const float done = left + 0.7f * width * std::max(progress, 0.0f);
  Colour doneColour;
  doneColour.Set_ARGB(255, 150, 0, 0);
  Colour restColour;
  restColour.Set_ARGB(255, 90, 0, 0);
  // A part without width is not drawn, as with the done part at progress 0.
  if (done > left) {
    context.Fill_Rect(left, top, done, bottom, doneColour, doneColour, doneColour, doneColour);
  }
  if (right > done) {
    context.Fill_Rect(done, top, right, bottom, restColour, restColour, restColour, restColour);
  }
}

Startup_Precache::Startup_Precache(Game_interface &facade_, const Engine_options &options_,
                                   Engine_Game_Set_Services &services_)
    : facade(facade_), options(options_), services(services_) {}

// Unless Release has already run, the services and the facade must still exist here.
Startup_Precache::~Startup_Precache() { Release(); }

void Startup_Precache::Run() {
  Scene_manager scene(options, 0);
  Camera camera(options);
  // Declared after the scene and the camera it uses, so it is destroyed before them.
  Game_view view(facade, scene, Screen_rect::Full_Screen(), camera, false);
  scene.Load_Backdrop(BACKDROP, nullptr, 0);
  Progress_Frames frames(facade, framesDrawn);
  // Shows the picture before the lists are read.
  frames.Draw();

  std::vector<std::string> animationNames;
  std::vector<std::string> spriteNames;
  uint32_t animationCount = 0;
  uint32_t spriteCount = 0;
  Read_Precache_List(Utf8_To_Wide(ANIMATIONS), animationNames, animationCount);
  Read_Precache_List(Utf8_To_Wide(SPRITES), spriteNames, spriteCount);
  // Summed in 64 bits, as two 32-bit counts together could wrap to a wrong total.
  const uint64_t total = static_cast<uint64_t>(animationCount) + spriteCount;
  if (total != 0) {
    const float step = 1.0f / static_cast<float>(total);
    float progress = 0.0f;
    // The callback holds the address of progress, so each later step shows without another call.
    // No frame may be drawn with it once progress is out of scope.
    view.Add_Render_Callback(Draw_Precache_Progress, &progress);
    showedProgress = true;
    frames.Draw();
    for (const std::string &name : animationNames) {
      if (!name.empty()) {
        if (Animation_resource *const animation = services.Load_Animation(name, TEXTURE_FOLDER)) {
          animations.push_back(animation);
        }
      }
      // Empty names and failed loads advance the bar as well, since the count includes them.
      progress += step;
      frames.Draw_When_Due();
    }
    for (const std::string &name : spriteNames) {
      if (!name.empty()) {
        if (Sprite *const sprite = facade.Load_Sprite(name, 1, 0, 0)) {
          sprites.push_back(sprite);
        }
      }
      progress += step;
      frames.Draw_When_Due();
    }
  }
  // The view leaves the engine with its scene as they go out of scope.
}

void Startup_Precache::Release() {
  for (Animation_resource *animation : animations) {
    services.Release_Animation(animation);
  }
  // Emptied so that a second call, such as the destructor's, releases nothing twice.
  animations.clear();
  for (Sprite *sprite : sprites) {
    facade.Free_Sprite(sprite);
  }
  sprites.clear();
}
