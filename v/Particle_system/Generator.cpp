#include "v/Particle_system/Generator.h"

#include "v/Particle_system/Generation_decision.h"
#include "v/Particle_system/Manager.h"
#include "v/Particle_system/Particles.h"
#include "v/Particle_system/State_generator.h"
#include "v/Particle_system/System_definition.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"

namespace Particle_system {

Generator::Generator(const System_definition &definition)
    : store(Counted_reference<Particles>::Share(&definition.Store())),
      decision(definition.Decision().Clone()),
      stateGenerator(definition.State_generation().Clone()),
      options(definition.Owner().Facade().Options()) {}

Generator::~Generator() = default;

void Generator::render(Render_context &context) {
  // The model carrying the generator lay outside the view: its run of
  // frames ends here, and nothing hung below it is drawn either.
  if (context.drawChildren == 0) {
    decision->Break_Continuity();
    return;
  }
  if (decision->Detail_Level() <= options.particle_system_detail_level.Get()) {
    decision->Begin_Pass(context.passTag);
    // A fresh decision remembers frame 0, so a first render in frame 1
    // would count as a run of frames and lay a burst of particles from the
    // world's origin; a run only starts where the generator was seen.
    if (!seen) {
      decision->Break_Continuity();
      seen = true;
    }
    const Matrix3x4_template<float> &world = context.camera != nullptr ? context.camera->Stacks().World().Top()
                                                                       : Matrix3x4_template<float>::Identity;
    decision->Emit(context, world, *store, *stateGenerator);
  }
  Scene_node::render(context);
}

}  // namespace Particle_system
