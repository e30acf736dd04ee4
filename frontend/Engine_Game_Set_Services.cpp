/*
 * Supplies a game set with animations, sounds, sprites and loading progress by passing its
 * requests to the engine's caches and managers. Install puts this object in place of the current
 * services, and the destructor puts the earlier ones back. A loading pass goes through Begin_Pass,
 * Report_Progress and End_Progress, and shows on the bar made by Set_Progress_Parent or goes out
 * through the network session. Sprites can be loaded only while a game interface is set.
 */
#include "frontend/Engine_Game_Set_Services.h"

#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwProgressBar.h"
#include "core/CStringTable.h"
#include "core/Text_Encoding.h"
#include "PelmWindows/Destroy_Widget.h"
#include "gameset/Animation_Extents.h"
#include "gameset/Game_Set.h"
#include "gameset/Sound_Placement.h"
#include "platform/Tick_Count.h"
#include "sound/Sound_Handle.h"
#include "sound/Sound_Manager.h"
#include "terrain/Load_Progress_Network.h"
#include "v/Particle_system/Manager.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Mesh.h"

namespace {

// The game's loading colours and places, in fractions of the screen.
constexpr uint32_t BAR_COLOUR = 0xFF00B3EE;
constexpr CPwRect BAR_PLACE = {0.0f, 0.98f, 1.0f, 1.0f};
constexpr CPwRect LABEL_PLACE = {0.05f, 0.92f, 1.0f, 1.0f};
const char *const LABEL_FONT = "FONTS\\Text_Box\\15\\Text Box - 15";

// The widgets count in 32 bits; a game set's files never come near that.
int32_t Bar_Value(const uint32_t value) {
  // A plain cast would turn 3000000000 into a negative number; it is held at 2147483647 instead.
  return value > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(value);
}

// The far corner of the model's mesh box in x and z.
bool Mesh_Extents(const Animation_resource *animation, float &greatestX, float &greatestZ) {
  // The outputs are left unwritten when there is no mesh, so a caller must look at the result
  // first.
  if (animation->bundle == nullptr || animation->bundle->mesh == nullptr || animation->bundle->mesh->mesh == nullptr) {
    return false;
  }
  const Box &box = animation->bundle->mesh->mesh->box;
  // A corner at -2 with a size of 5 gives 3.
  greatestX = box.corner.x + box.size.x;
  greatestZ = box.corner.z + box.size.z;
  return true;
}

}  // namespace

Engine_Game_Set_Services::Engine_Game_Set_Services(const bool highQualityAnimations, const uint32_t sizeClass)
    : animations(meshes, highQualityAnimations), textureSizeClass(sizeClass) {
  animations.Register_Start_Up_Tags();
}

Engine_Game_Set_Services::~Engine_Game_Set_Services() {
  // The widgets go and the particle manager lets go of the animation cache while the members they
  // use still exist.
  Set_Progress_Parent(nullptr);
  Set_Game_Interface(nullptr);
  // If other services were installed over these, they stay: putting the earlier ones back would
  // throw them out.
  if (installed && Game_Set::Get_Services() == this) {
    Game_Set::Set_Services(previous);
    Animation_Extents::Read = previousExtents;
  }
}

void Engine_Game_Set_Services::Install() {
  // Saved on the first call only; a second would record this object as its own predecessor, and
  // the destructor would put back a pointer to itself.
  if (!installed) {
    previous = Game_Set::Get_Services();
    previousExtents = Animation_Extents::Read;
  }
  Game_Set::Set_Services(this);
  Animation_Extents::Read = Mesh_Extents;
  installed = true;
}

Animation_resource *Engine_Game_Set_Services::Load_Animation(const std::string &path,
                                                             const std::string &textureFolder) {
  Animation_resource *const animation = animations.Load(path, textureFolder, textureSizeClass);
  if (animation == nullptr) {
    std::string reason = animations.Get_Error();
    // The error text's closing line breaks are dropped so that the reason can stand inside a line.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
      reason.pop_back();
    }
    failedLoads.push_back({path, reason});
  }
  return animation;
}

void Engine_Game_Set_Services::Release_Animation(Animation_resource *animation) { animations.Release(animation); }

Animation_resource *Engine_Game_Set_Services::Combine_Animations(Animation_resource *first,
                                                                 Animation_resource *second) {
  // With one animation missing the other is returned as it is, unreleased; with both missing the
  // result is null.
  if (first == nullptr || second == nullptr) {
    return first != nullptr ? first : second;
  }
  Animation_resource *const combined = animations.Combine(first, second);
  // The two inputs are given up here whatever Combine returned, so the caller must not release
  // them again and keeps only the result.
  animations.Release(first);
  animations.Release(second);
  return combined;
}

Sound_Handle *Engine_Game_Set_Services::Get_Sound_Handle(const std::string &path) {
  Sound_Manager *const manager = Sound_Manager::Instance();
  return manager == nullptr ? nullptr : manager->Get_Sound_Handle(path);
}

// A handle exists only while the manager that gave it out is installed.
void Engine_Game_Set_Services::Release_Sound(Sound_Handle *sound) {
  Sound_Manager *const manager = Sound_Manager::Instance();
  if (sound != nullptr && manager != nullptr) {
    manager->Release_Sound_Handle(*sound);
  }
}

void Engine_Game_Set_Services::Set_Sound_Placement(Sound_Handle &sound, const Sound_Placement &placement) {
  sound.START_DIST = placement.startDist;
  sound.MUTE_DIST = placement.muteDist;
  sound.GRADIENT_START_DIST = placement.gradientStartDist;
  sound.VELOCITY = placement.velocity;
  sound.ROLLOFF = placement.rolloff;
}

uint32_t Engine_Game_Set_Services::Attachment_Tag_Id(const std::string &name) { return animations.Tag_Id(name); }

// Replaces the widgets of an earlier parent; null just removes them. Bar and label are made and
// removed together, which is why the other methods test only the bar.
void Engine_Game_Set_Services::Set_Progress_Parent(CPwWidget *const parent) {
  Destroy_Widget(bar);
  Destroy_Widget(label);
  if (parent == nullptr) {
    return;
  }
  bar = new CPwProgressBar;
  bar->SetBarColour(BAR_COLOUR);
  bar->SetRect(BAR_PLACE);
  bar->Show(false);
  parent->AddChild(bar);
  label = new CPwLabel;
  label->SetFont(LABEL_FONT, false);
  label->SetRect(LABEL_PLACE);
  label->Show(false);
  parent->AddChild(label);
}

int32_t Engine_Game_Set_Services::Progress_Percentage(const uint32_t position, const uint32_t range) {
  if (range == 0) {
    return 0;
  }
  // Divides as doubles, so a large position cannot overflow when multiplied; the fraction is cut
  // off, and 1 of 3 gives 33.
  return static_cast<int32_t>(static_cast<double>(position) / static_cast<double>(range) * 100.0);
}

void Engine_Game_Set_Services::Begin_Pass(int32_t, const char *const labelKey, const uint32_t range) {
  // A network game shows its own loading screen with every player's progress.
  if (bar != nullptr && network == nullptr) {
    bar->SetRange(Bar_Value(range));
    bar->SetPos(0);
    label->text = Global_String_Table().Lookup(Ansi_To_Wide(labelKey));
    bar->Show(true);
    label->Show(true);
    if (CPwWidget *const parent = bar->GetParent()) {
      // The label follows the bar so that it ends up in front of it.
      parent->BringChildToFront(bar);
      parent->BringChildToFront(label);
    }
  }
  if (redrawNow) {
    redrawNow();
  }
  // Taken after the redraw, so the time spent drawing does not count towards the next interval.
  lastRedraw = platform::GetTickCount();
}

void Engine_Game_Set_Services::Report_Progress(const int32_t pass, const uint32_t position, const uint32_t range) {
  if (bar != nullptr) {
    bar->SetRange(Bar_Value(range));
    bar->SetPos(Bar_Value(position));
  }
  // In a network game the session is pumped on every report, and the timed redraw below is not
  // reached.
  if (network != nullptr) {
    // The session itself sends at most one report in five seconds.
    network->Send_Load_Progress(pass, Progress_Percentage(position, range));
    network->Pump();
    return;
  }
  const uint32_t now = platform::GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  if (now - lastRedraw <= REDRAW_INTERVAL_MS) {
    return;
  }
  lastRedraw = now;
  if (redrawNow) {
    redrawNow();
  }
}

void Engine_Game_Set_Services::End_Progress() {
  if (bar != nullptr) {
    bar->Show(false);
    label->Show(false);
  }
}

void Engine_Game_Set_Services::Set_Game_Interface(Game_interface *const facade) {
  // The old particle manager must drop its pointer to this object's animation cache before the
  // interface is replaced, or it could use the cache after this object is gone.
  if (gameInterface != nullptr) {
    gameInterface->Particle_manager().Set_Animation_Cache(nullptr);
  }
  gameInterface = facade;
  meshes.Set_Particle_Manager(facade != nullptr ? &facade->Particle_manager() : nullptr);
  if (facade != nullptr) {
    facade->Particle_manager().Set_Animation_Cache(&animations);
  }
}

Sprite *Engine_Game_Set_Services::Load_Sprite(const std::string &fileName) {
  return gameInterface != nullptr ? gameInterface->Load_Sprite_Default(fileName) : nullptr;
}

void Engine_Game_Set_Services::Free_Sprite(Sprite *sprite) {
  // Without an interface nothing is freed, so sprites have to be given back before it is taken
  // away.
  if (gameInterface != nullptr) {
    gameInterface->Free_Sprite(sprite);
  }
}
