#pragma once

#include "Recording_Rasteriser_driver.h"
#include "Test_services.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Lighting.h"
#include "v/Structures/Render_context.h"

#include <gtest/gtest.h>

// A scene test's engine: a recording driver of 640 x 480 whose current
// camera has its projection, and the context a scene pass hands its nodes.
class Scene_Test : public testing::Test {
 protected:
  Scene_Test() {
    driver.Set_Current_Camera(&camera);
    driver.Update_Camera_Projection();
  }
  ~Scene_Test() override { driver.Set_Current_Camera(nullptr); }

  Render_context Context() {
    Render_context context;
    context.camera = &camera;
    context.driver = &driver;
    context.lighting = &sceneLight;
    return context;
  }

  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Display_system display{options, services};
  Recording_Rasteriser_driver driver{&display, options, true, 640, 480};
  Camera camera{options};
  Default_lighting sceneLight{Colour(0x00102030u)};
};
