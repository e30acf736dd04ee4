#include "v/Structures/Cinematographer.h"

#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_manager_landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// The pitch a flight to a target turns the camera to, and how fast.
constexpr float TARGET_PITCH = -0.57595867f;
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

Cinematographer::Cinematographer(const Engine_options &options_, Scene_manager *scene_)
    : Camera(options_), options(options_), scene(scene_) {
  Apply_State();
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

void Cinematographer::Reset_Motion() {
  input = Input();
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
  const float s = std::sin(-0.38397244f);
  Vec3<float> forward{-std::sin(heading) * std::cos(pitch), 0.0f, std::cos(heading) * std::cos(pitch)};
  const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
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
  if (steered || distance < 0.01f) {
    Reset_Motion();
    input.wheelCarry = 0;
    return false;
  }
  const float longest = 5.0f * options.max_camera_speed_in_meters_per_second.Get() * dt;
  if (distance > longest) {
    const float shorten = longest / distance;
    step = {step.x * shorten, step.y * shorten, step.z * shorten};
  }
  position = {position.x + step.x, position.y + step.y, position.z + step.z};
  // On the way the camera turns down towards the ground it flies to.
  pitch = Approach(pitch, TARGET_PITCH, dt * RECENTRE_RATE);
  return true;
}

void Cinematographer::Apply_State() {
  const float ch = std::cos(heading);
  const float sh = std::sin(heading);
  const float cp = std::cos(pitch);
  const float sp = std::sin(pitch);
  Matrix3x4_template<float> state = Matrix3x4_template<float>::Identity;
  state.m[0][0] = ch;
  state.m[0][1] = sh * sp;
  state.m[0][2] = -sh * cp;
  state.m[1][0] = 0.0f;
  state.m[1][1] = cp;
  state.m[1][2] = sp;
  state.m[2][0] = sh;
  state.m[2][1] = -ch * sp;
  state.m[2][2] = ch * cp;
  state.m[0][3] = position.x;
  state.m[1][3] = position.y;
  state.m[2][3] = position.z;
  Set_Matrix(state);
}

void Cinematographer::Clamp(Vec3<float> &point) const {
  const Scene_manager_landscape *const ground = scene != nullptr ? scene->Get_Landscape() : nullptr;
  if (ground == nullptr) {
    return;
  }
  point.y = std::max(point.y, ground->Height_At(true, point.x, point.z) + MINIMUM_CLEARANCE);
  point.y = std::min(point.y, MAXIMUM_HEIGHT);
  float box[4];
  if (!ground->Play_Bounds(box)) {
    return;
  }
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
  input.mouseX = std::clamp(input.mouseX, 0.0f, 1.0f);
  input.mouseY = std::clamp(input.mouseY, 0.0f, 1.0f);
  float dt = 0.0f;
  if (lastUpdate != 0) {
    dt = std::clamp(static_cast<float>(time - lastUpdate) * 0.001f, 0.0f, LONGEST_STEP_S);
  }
  lastUpdate = time;
  const Vec3<float> before = position;
  Fly(dt);
  Reset_Input();
  if (dt > 0.0f) {
    velocity = {(position.x - before.x) / dt, (position.y - before.y) / dt, (position.z - before.z) / dt};
  } else {
    velocity = {0.0f, 0.0f, 0.0f};
  }
  Apply_State();
}

void Cinematographer::Fly(const float dt) {
  const float ch = std::cos(heading);
  const float sh = std::sin(heading);
  const Vec3<float> right{ch, 0.0f, sh};
  // The forward axis laid flat on the ground.
  Vec3<float> flat{-sh * std::cos(pitch), 0.0f, ch * std::cos(pitch)};
  const float flatLength = std::sqrt(flat.x * flat.x + flat.z * flat.z);
  if (flatLength > 0.0f) {
    flat = {flat.x / flatLength, 0.0f, flat.z / flatLength};
  }

  const bool push = options.enable_push_scroll.Get() != 0 && input.freeLook == 0 && input.edgeScrollOff == 0;
  edgeLeft = push && input.mouseX <= EDGE_ZONE;
  edgeRight = push && input.mouseX >= 1.0f - EDGE_ZONE;
  edgeTop = push && input.mouseY <= EDGE_ZONE;
  edgeBottom = push && input.mouseY >= 1.0f - EDGE_ZONE;
  const bool left = input.left != 0 || edgeLeft;
  const bool rightward = input.right != 0 || edgeRight;
  const bool forward = input.forward != 0 || edgeTop;
  const bool back = input.back != 0 || edgeBottom;
  if (targetMode) {
    const Vec3<float> before = position;
    if (Fly_To_Target(dt, left || rightward || forward || back)) {
      Clamp(position);
      const float dx = position.x - before.x;
      const float dy = position.y - before.y;
      const float dz = position.z - before.z;
      // A camera the ground or the map's edge holds back has arrived.
      if (dt > 0.0f && (dx * dx + dy * dy + dz * dz) / dt < 0.01f) {
        targetMode = false;
        input.wheelCarry = 0;
      }
      return;
    }
  }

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
    if (input.recentre == 0) {
      pitch -= sensitivity * input.mouseDy * 0.0025f;
    }
    heading -= sensitivity * input.mouseDx * 0.005f;
    pitch = std::clamp(pitch, -PITCH_LIMIT, PITCH_LIMIT);
  }
  Clamp(position);
}
