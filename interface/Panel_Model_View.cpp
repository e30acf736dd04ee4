#include "interface/Panel_Model_View.h"

#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Viewport.h"

#include <cmath>

namespace {

// The view's depth range: in front of everything the game view draws.
constexpr float MODEL_VIEW_DEPTH = 0.04f;

}  // namespace

Panel_Model_View::Panel_Model_View(Game_interface *const facade) {
  const Engine_options &options = Engine_options::Instance();
  scene = std::make_unique<Scene_manager>(options, 0);
  camera = std::make_unique<Camera>(options);
  if (facade == nullptr) {
    return;
  }
  Screen_rect rect;
  rect.x = LEFT;
  rect.y = TOP;
  rect.width = WIDTH;
  rect.height = HEIGHT;
  rect.minDepth = 0.0f;
  rect.maxDepth = MODEL_VIEW_DEPTH;
  view = std::make_unique<Game_view>(*facade, *scene, rect, *camera, false);
  view->Get_Viewport().Set_Enabled(false);
}

// The view goes first: its viewport looks at the scene and the camera.
Panel_Model_View::~Panel_Model_View() { view.reset(); }

void Panel_Model_View::Centre(Renderable &model) const {
  const Mesh *const mesh = model.Model_Mesh();
  if (mesh == nullptr) {
    return;
  }
  // The model turns about its own origin: the sphere that holds it in every
  // heading is centred on its axis and wider by how far the mesh's sphere
  // stands off it.
  const Vec3<float> &centre = mesh->sphere.centre;
  const float offAxis = std::sqrt(centre.x * centre.x + centre.z * centre.z);
  const Vec3<float> point = camera->Fit_Sphere(mesh->sphere.radius + offAxis);
  model.set_position({point.x, point.y - centre.y, point.z}, 0);
}

void Panel_Model_View::Set_Enabled(const bool on) {
  if (view != nullptr) {
    view->Get_Viewport().Set_Enabled(on);
  }
}

bool Panel_Model_View::Enabled() const { return view != nullptr && view->Get_Viewport().Enabled(); }
