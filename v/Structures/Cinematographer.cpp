/*
 * Moves a camera either by player input or along a borrowed path. Each update reads the current
 * clock and then takes one of two ways: Follow_Path lets the path write the matrix, while Fly
 * changes position, pitch and heading, from which Apply_State builds the matrix. Within Fly, a
 * flight to a target comes before steering and gives way to it. Stop_Path joins the two ways by
 * taking the flight state back from the view the path left. Input lasts for one free-flight
 * update, so it has to be filled in before each.
 */
#include "v/Structures/Cinematographer.h"

#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Camera_orientation.h"
#include "v/Structures/Camera_path.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_manager_landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// The pitch a flight to a target turns the camera to, and how fast.
constexpr float TARGET_PITCH = -0.57595867f;
// Radians per second, about 10 degrees; the target pitch is about 33 degrees below the horizon.
constexpr float RECENTRE_RATE = 0.17453292f;

// Moves value towards target by at most step, never past it.
float Approach(const float value, const float target, const float step) {
  if (value < target) {
    return std::min(value + step, target);
  }
  if (value > target) {
    return std::max(value - step, target);
  }
  return value;
}

}  // namespace

// Both clock pointers aim at the camera's own frameClock, which moves on only when update stores
// the frame time in it.
Cinematographer::Cinematographer(const Engine_options &options_, Scene_manager *scene_)
    : Camera(options_), options(options_), scene(scene_), defaultClock(&frameClock), currentClock(&frameClock) {
  Apply_State();
}

Cinematographer::Cinematographer(const Engine_options &options_, Scene_manager *scene_, const Camera_clock &clock)
    : Camera(options_), options(options_), scene(scene_), defaultClock(&clock), currentClock(&clock) {
  Apply_State();
}

bool Cinematographer::Play_Path(Camera_path &newPath, const Camera_clock *clock, const uint32_t offset) {
  if (path != nullptr) {
    return false;
  }
  if (clock != nullptr) {
    currentClock = clock;
  }
  path = &newPath;
  // Setting the start back by the offset makes the path begin that far in: at clock 5000 with
  // offset 800 the start is 4200.
  path->Set_Start(currentClock->Current_Milliseconds() - offset);
  Reset_Input();
  return true;
}

bool Cinematographer::Stop_Path() {
  if (path == nullptr) {
    return false;
  }
  // The default clock must be back before lastUpdate is read below; otherwise the next step would
  // be the difference between two unrelated clocks.
  currentClock = defaultClock;
  path = nullptr;
  // Free flight goes on from wherever the path has put the camera.
  position = Get_Position();
  Get_Direction(pitch, heading);
  Reset_Motion();
  lastUpdate = currentClock->Current_Milliseconds();
  return true;
}

int64_t Cinematographer::Path_Elapsed() const {
  if (path == nullptr) {
    return -1;
  }
  // The difference is taken in 32 bits and then widened, so it survives a clock wrap (start
  // 0xFFFFFF00, now 0x100 gives 512) and cannot be mistaken for -1.
  return static_cast<uint32_t>(currentClock->Current_Milliseconds() - path->Start());
}

void Cinematographer::Reset_Input() {
  const int32_t carry = input.wheelCarry;
  input = Input();
  input.wheelCarry = carry;
}

void Cinematographer::Set_Direction(const float newPitch, const float newHeading) {
  pitch = newPitch;
  heading = newHeading;
}

// Unlike Reset_Input, this drops the wheel carry as well, so no leftover climb or descent moves
// the camera afterwards.
void Cinematographer::Reset_Motion() {
  input = Input();
  Reset_Controller();
}

void Cinematographer::Reset_Controller() {
  current = {0.0f, 0.0f, 0.0f};
  edgeLeft = edgeRight = edgeTop = edgeBottom = false;
  targetMode = false;
}

void Cinematographer::Set_Controller_Target(const float x, const float z) {
  targetMode = true;
  targetX = x;
  targetZ = z;
}

Vec3<float> Cinematographer::Target_View(const float x, const float z) const {
  // Looking down at 22 degrees from 60 units back along the heading.
  constexpr float BACK = 60.0f;
  // The sine is about -0.375, so 1 - s * s is about 0.86: the view point lies some 51.6 units back
  // and 22.5 above the ground point.
  const float s = std::sin(-0.38397244f);
  Vec3<float> forward{-std::sin(heading) * std::cos(pitch), 0.0f, std::cos(heading) * std::cos(pitch)};
  const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  // A forward axis without horizontal length cannot be normalised; +z stands in for it and avoids
  // a division by zero.
  forward = length > 0.0f ? Vec3<float>{forward.x / length, 0.0f, forward.z / length} : Vec3<float>{0.0f, 0.0f, 1.0f};
  forward.x *= 1.0f - s * s;
  forward.z *= 1.0f - s * s;
  const Scene_manager_landscape *const ground = scene != nullptr ? scene->Get_Landscape() : nullptr;
  const float height = ground != nullptr ? ground->Height_At(true, x, z) : 0.0f;
  return {x - BACK * forward.x, height - BACK * s, z - BACK * forward.z};
}

bool Cinematographer::Fly_To_Target(const float dt, const bool steered) {
  edgeLeft = edgeRight = edgeTop = edgeBottom = false;
  const Vec3<float> goal = Target_View(targetX, targetZ);
  Vec3<float> step{goal.x - position.x, goal.y - position.y, goal.z - position.z};
  const float distance = std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
  // Steering or arrival ends the flight. Returning false lets Fly apply the player's input in this
  // same update, so no frame is lost.
  if (steered || distance < 0.01f) {
    Reset_Controller();
    input.wheelCarry = 0;
    return false;
  }
  // Flies at up to five times the normal top speed: with a maximum of 20 and dt 0.05, at most 5
  // units per update. A dt of 0 leaves the camera in place.
  const float longest = 5.0f * options.max_camera_speed_in_meters_per_second.Get() * dt;
  if (distance > longest) {
    const float shorten = longest / distance;
    step = {step.x * shorten, step.y * shorten, step.z * shorten};
  }
  position = {position.x + step.x, position.y + step.y, position.z + step.z};
  return true;
}

void Cinematographer::Apply_State() { Set_Matrix(Camera_Orientation(pitch, heading, position)); }

void Cinematographer::Clamp(Vec3<float> &point) const {
  const Scene_manager_landscape *const ground = scene != nullptr ? scene->Get_Landscape() : nullptr;
  if (ground == nullptr) {
    return;
  }
  point.y = std::max(point.y, ground->Height_At(true, point.x, point.z) + MINIMUM_CLEARANCE);
  // Applied after the clearance, so the ceiling wins where the ground rises above 194.
  point.y = std::min(point.y, MAXIMUM_HEIGHT);
  float box[4];
  if (!ground->Play_Bounds(box)) {
    return;
  }
  // The box holds the smallest x and z, then the largest x and z. With x from 0 to 500, the camera
  // stays between 20 and 480.
  if (point.x > box[2] - EDGE_MARGIN) {
    point.x = box[2] - EDGE_MARGIN;
  } else if (point.x < box[0] + EDGE_MARGIN) {
    point.x = box[0] + EDGE_MARGIN;
  }
  if (point.z > box[3] - EDGE_MARGIN) {
    point.z = box[3] - EDGE_MARGIN;
  } else if (point.z < box[1] + EDGE_MARGIN) {
    point.z = box[1] + EDGE_MARGIN;
  }
}

void Cinematographer::update(const uint32_t time) {
  // Must come before the clock is read, since that clock may be frameClock itself.
  frameClock.now = time;
  const uint32_t now = currentClock->Current_Milliseconds();
  if (path != nullptr) {
    Follow_Path(now);
    return;
  }
  input.mouseX = std::clamp(input.mouseX, 0.0f, 1.0f);
  input.mouseY = std::clamp(input.mouseY, 0.0f, 1.0f);
  float dt = 0.0f;
  if (lastUpdate != 0) {
    // A long pause counts as half a second at most, so the camera does not leap after a stall. The
    // first update, with lastUpdate still 0, moves nothing.
    dt = std::clamp(static_cast<float>(now - lastUpdate) * 0.001f, 0.0f, LONGEST_STEP_S);
  }
  lastUpdate = now;
  const Vec3<float> before = position;
  Fly(dt);
  Reset_Input();
  // Speed is measured from the clamped position, so a camera held by the ground or an edge reports
  // what it really did.
  if (dt > 0.0f) {
    velocity = {(position.x - before.x) / dt, (position.y - before.y) / dt, (position.z - before.z) / dt};
  } else {
    velocity = {0.0f, 0.0f, 0.0f};
  }
  Apply_State();
}

void Cinematographer::Follow_Path(const uint32_t now) {
  path->Evaluate(now, matrix);
  // A path built in the game from views and script points may cross the
  // ground or leave the map; a file's path was made to be played as it is.
  if (!path->Is_From_File()) {
    float pathPitch = 0.0f;
    float pathHeading = 0.0f;
    Get_Direction(pathPitch, pathHeading);
    Vec3<float> at = Get_Position();
    Clamp(at);
    Set_Matrix(Camera_Orientation(pathPitch, pathHeading, at));
  }
  // Checked after the view is set, because Stop_Path takes the flight state from that view; free
  // flight then starts at the path's end.
  if (path->Finished(now)) {
    Stop_Path();
  }
}

void Cinematographer::Fly(const float dt) {
  const bool push = options.enable_push_scroll.Get() != 0 && input.freeLook == 0 && input.edgeScrollOff == 0;
  const bool pushLeft = push && input.mouseX <= EDGE_ZONE;
  const bool pushRight = push && input.mouseX >= 1.0f - EDGE_ZONE;
  const bool pushTop = push && input.mouseY <= EDGE_ZONE;
  const bool pushBottom = push && input.mouseY >= 1.0f - EDGE_ZONE;
  const bool left = input.left != 0 || pushLeft;
  const bool rightward = input.right != 0 || pushRight;
  const bool forward = input.forward != 0 || pushTop;
  const bool back = input.back != 0 || pushBottom;
  const Vec3<float> before = position;
  // Steering runs when there is no target or when Fly_To_Target has just given up; the edge flags
  // therefore stay false during a flight to a target.
  if (!targetMode || !Fly_To_Target(dt, left || rightward || forward || back)) {
    edgeLeft = pushLeft;
    edgeRight = pushRight;
    edgeTop = pushTop;
    edgeBottom = pushBottom;
    Fly_By_Input(dt, left, rightward, forward, back);
  }
  Recentre(dt);
  Clamp(position);
  if (targetMode) {
    // Measured after Clamp, so blocked movement counts as none. The test compares squared distance
    // over dt: at dt 0.05, moving less than about 0.022 units ends the flight. A zero dt is left
    // out, as it would always look like arrival.
    const float dx = position.x - before.x;
    const float dy = position.y - before.y;
    const float dz = position.z - before.z;
    // A camera the ground or the map's edge holds back has arrived.
    if (dt > 0.0f && (dx * dx + dy * dy + dz * dz) / dt < 0.01f) {
      targetMode = false;
      input.wheelCarry = 0;
    }
  }
}

void Cinematographer::Recentre(const float dt) {
  if ((targetMode || input.recentre != 0) && Keyboard_Focus_On_Game()) {
    pitch = Approach(pitch, TARGET_PITCH, dt * RECENTRE_RATE);
  }
}

void Cinematographer::Fly_By_Input(const float dt, const bool left, const bool rightward, const bool forward,
                                   const bool back) {
  const float ch = std::cos(heading);
  const float sh = std::sin(heading);
  const Vec3<float> right{ch, 0.0f, sh};
  // The forward axis laid flat on the ground.
  Vec3<float> flat{-sh * std::cos(pitch), 0.0f, ch * std::cos(pitch)};
  const float flatLength = std::sqrt(flat.x * flat.x + flat.z * flat.z);
  if (flatLength > 0.0f) {
    flat = {flat.x / flatLength, 0.0f, flat.z / flatLength};
  }

  // Speeds here are distances per update, already multiplied by dt. With a maximum of 20 and dt
  // 0.05 the target is 1 and the acceleration step 0.5, so current goes 0, 0.5, 1. Opposite keys
  // cancel out below.
  const float speed = (input.fast != 0 ? 3.0f : 1.0f) * options.max_camera_speed_in_meters_per_second.Get() * dt;
  Vec3<float> target{0.0f, 0.0f, 0.0f};
  if (left) {
    target.x -= speed;
  }
  if (rightward) {
    target.x += speed;
  }
  if (forward) {
    target.z += speed;
  }
  if (back) {
    target.z -= speed;
  }
  // Fresh wheel steps replace any carry. Otherwise the carry fades by its share of dt: 100 at dt
  // 0.05 adds 5 to the target and leaves 95. The cast drops fractions, so a carry of 1 ends at 0.
  if (input.wheelSteps != 0) {
    input.wheelCarry = 0;
    target.y += static_cast<float>(input.wheelSteps) * dt;
  } else if (input.wheelCarry != 0) {
    const float carry = static_cast<float>(input.wheelCarry);
    target.y += carry * dt;
    input.wheelCarry = static_cast<int32_t>(carry - carry * dt);
  }

  // A change of speed made now moves the camera from the next update on.
  const Vec3<float> noted = current;
  const float step = ACCELERATION * dt;
  current = {Approach(current.x, target.x, step), Approach(current.y, target.y, step),
             Approach(current.z, target.z, step)};
  position.x += right.x * noted.x + flat.x * noted.z;
  position.z += right.z * noted.x + flat.z * noted.z;
  position.y += 2.0f * noted.y;

  if (input.freeLook != 0) {
    const float sensitivity = options.mouse_free_look_sensitivity.Get();
    // While recentring is held, the mouse leaves the pitch alone so that it does not work against
    // Recentre.
    if (input.recentre == 0) {
      pitch -= sensitivity * input.mouseDy * 0.0025f;
    }
    heading -= sensitivity * input.mouseDx * 0.005f;
    // The limit, about 88 degrees, stops short of vertical, where the forward axis would have no
    // length along the ground.
    pitch = std::clamp(pitch, -PITCH_LIMIT, PITCH_LIMIT);
  }
}
