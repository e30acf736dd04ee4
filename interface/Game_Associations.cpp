/*
 * Draws the client's association lines in the world and prints each label where its line's
 * midpoint lands on the screen. The draw callback takes the lines from the game's client and
 * projects the midpoints with the driver's current camera. Without a renderer the lines are still
 * drawn, but no label is.
 */
#include "interface/Game.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwRenderer.h"
#include "clientserver/Client.h"
#include "core/Matrix4x4_template.h"
#include "core/Text_Encoding.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Draw_context.h"

#include <cmath>

namespace {

constexpr const char *ASSOCIATION_FONT = "Fonts\\Proportional\\15\\Proportional - 15";
constexpr uint32_t ASSOCIATION_LABEL_COLOUR = 0xFFFFFFFF;

// Where a world point falls in the view, in pixels; false behind the eye or
// outside the view.
bool Project(const Camera &camera, const Draw_context &context, const Vec3<float> &point, int32_t &x, int32_t &y) {
  if (camera.Stacks().Combined().Depth() == 0) {
    return false;
  }
  Vec4<float> clip{};
  Matrix4x4_Transform_Point(camera.Stacks().Combined().Top(), point, clip);
  // Tested before the divides below: w must be above zero, and the negated comparison turns away a
  // NaN as well. Past this point x / w and y / w lie within -1 to 1.
  if (!(clip.w > 0.0f) || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w || clip.z < 0.0f) {
    return false;
  }
  // Maps -1..1 to 0..width, and y the other way up because pixel rows count downwards. In an 800
  // by 600 view, ratios of 0.5 and 0.5 give x = 400 * 1.5 = 600 and y = 300 * 0.5 = 150.
  x = static_cast<int32_t>(static_cast<float>(context.Pixel_Width()) * 0.5f * (clip.x / clip.w + 1.0f));
  y = static_cast<int32_t>(static_cast<float>(context.Pixel_Height()) * 0.5f * (1.0f - clip.y / clip.w));
  return true;
}

}  // namespace

// Each line runs from the object to a member, its association's name at
// the middle.
void Game::Draw_Association_Lines(Draw_context &context, void *const game) {
  const Game &self = *static_cast<const Game *>(game);
  const Client *const shown = self.Game_Client();
  Rasteriser_driver *const driver = context.Driver();
  if (shown == nullptr || !Client::Schematics_For_All() || driver == nullptr || driver->Current_Camera() == nullptr) {
    return;
  }
  const ::Camera &view = *driver->Current_Camera();
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  if (renderer != nullptr) {
    context.Set_Font(renderer->Load_Font(ASSOCIATION_FONT));
  }
  context.Set_Text_Colour(Colour(ASSOCIATION_LABEL_COLOUR));
  for (const Association_Line &line : shown->Association_Lines()) {
    driver->Draw_Line_3D(line.from, line.to, Colour(line.fromColour), Colour(line.toColour));
    int32_t x = 0;
    int32_t y = 0;
    const Vec3<float> middle{(line.from.x + line.to.x) * 0.5f, (line.from.y + line.to.y) * 0.5f,
                             (line.from.z + line.to.z) * 0.5f};
    if (renderer != nullptr && Project(view, context, middle, x, y)) {
      context.Print_Plain_Text(x, y, Utf8_To_Wide(line.label));
    }
  }
}
