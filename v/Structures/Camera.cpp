/*
 * Turns a camera's placement and lens into what a scene pass needs: frustums, pick volume and ray,
 * view and projection matrices, and the matrix stacks. Frame_Step moves the camera and records the
 * pick request; Update_Projection then derives everything else from the matrix, so it must follow
 * for a move to show. Nodes push and pop world matrices after that, on stacks that start from the
 * new view projection.
 */
#include "v/Structures/Camera.h"

#include "core/Vec3_Arithmetic.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

#include <cmath>
#include <numbers>

Camera::Camera(const Engine_options &options)
    : fieldOfView(options.fov.Get()), nearClip(options.near_clip.Get()), farClip(options.far_clip.Get()) {}

// Resets the matrix each frame, so on a base camera a Set_Matrix lasts only until the next
// Frame_Step.
void Camera::update(uint32_t) { matrix = Matrix3x4_template<float>::Identity; }

uint32_t Camera::pick_request(float (&)[4]) { return NO_PICK; }

void Camera::Frame_Step(const uint32_t time) {
  // The camera moves first, so that pick_request sees the new position.
  update(time);
  pickMode = pick_request(pickRectangle);
}

void Camera::Update_Projection(const Rasteriser_driver &driver) {
  const float width = static_cast<float>(static_cast<int32_t>(driver.Viewport_Width()));
  const float height = static_cast<float>(driver.Viewport_Height());
  // An empty viewport keeps the last usable aspect rather than dividing by 0.
  if (width > 0.0f && height > 0.0f) {
    aspect = height / width;
    // The near plane's height divided by the pixel rows: near 1, a field of view of 90 degrees and
    // 500 rows give 2 / 500 = 0.004.
    projectionFactor = 2.0f * nearClip * std::tan(fieldOfView / 2.0f) / height;
  }
  viewFrustum.Set_From_Fov(matrix, nearClip, farClip, aspect, fieldOfView);
  // Without a request the pick volume and ray keep their earlier values, so readers must check the
  // mode first.
  if (pickMode != NO_PICK) {
    Update_Pick(aspect);
  }
  Update_Guard_Band(driver, aspect);
  Update_Projection_Matrix(1.0f, aspect);
  Update_View_Matrix();
  // Has to come last, as it multiplies the view and projection just made.
  Reset();
}

void Camera::Update_Pick(const float viewAspect) {
  const float(&r)[4] = pickRectangle;
  pickVolume.Set_From_Camera(matrix, nearClip, farClip, viewAspect, fieldOfView, Rect{r[0], r[1], r[2], r[3]});
  if (pickMode != PICK_PRECISE) {
    return;
  }
  const float cx = (r[0] + r[2]) / 2.0f;
  const float cy = (r[1] + r[3]) / 2.0f;
  const float t = std::tan(fieldOfView / 2.0f);
  const auto at_distance = [&](const float distance) {
    // Maps fractions to -1..1 and flips y, which runs down in the rectangle but up in camera
    // space. A centre of (0.5, 0.5) gives x = y = 0, straight ahead.
    const Vec3<float> local = {(2.0f * cx - 1.0f) * distance * t / viewAspect, (1.0f - 2.0f * cy) * distance * t,
                               distance};
    Vec3<float> world;
    Matrix3x4_Transform_Point(world, matrix, local);
    return world;
  };
  pickRayStart = at_distance(nearClip);
  // Not of unit length: start plus direction lies at the far distance.
  pickRayDirection = Vec3_Subtract(at_distance(farClip), pickRayStart);
}

void Camera::Update_Guard_Band(const Rasteriser_driver &driver, const float viewAspect) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  driver.guard_bands(left, top, right, bottom);
  // Four zeros mean no guard band; the frustum then keeps old values, so Has_Guard_Band must be
  // asked first.
  guardBand = left != 0.0f || top != 0.0f || right != 0.0f || bottom != 0.0f;
  if (!guardBand) {
    return;
  }
  // Screen y runs down, the frustum's up: the top and bottom bands swap sign.
  const Vec2<float> target = {static_cast<float>(driver.Screen_Width()), static_cast<float>(driver.Screen_Height())};
  guardBandFrustum.Set_From_Fov_Region(matrix, nearClip, farClip, viewAspect, fieldOfView, target, left, -bottom,
                                       right, -top);
}

void Camera::Update_Projection_Matrix(const float width, const float height) {
  const float c = std::cos(fieldOfView / 2.0f) / std::sin(fieldOfView / 2.0f);
  // Maps depth to 0 at the near plane and 1 at the far one after division by w, which is the
  // camera-space z. For near 1 and far 101, q is 1.01, and z = 101 gives (102.01 - 1.01) / 101 =
  // 1. The two distances must differ.
  const float q = farClip / (farClip - nearClip);
  projection = Matrix4x4_template<float>::Zero;
  projection.m[0][0] = c * height / width;
  projection.m[1][1] = c;
  projection.m[2][2] = q;
  projection.m[2][3] = 1.0f;
  projection.m[3][2] = -q * nearClip;
}

void Camera::Update_View_Matrix() {
  const Vec3<float> column0 = {matrix.m[0][0], matrix.m[1][0], matrix.m[2][0]};
  const Vec3<float> column1 = {matrix.m[0][1], matrix.m[1][1], matrix.m[2][1]};
  const Vec3<float> right = column0.Normalised();
  // Rebuilding the axes from two columns removes scale and skew from the matrix, so that the
  // transpose below is a true inverse of the turn.
  const Vec3<float> forward = Vec3_Cross(right, column1).Normalised();
  const Vec3<float> up = Vec3_Cross(forward, right).Normalised();
  const Vec3<float> position = Get_Position();
  view = Matrix4x4_template<float>::Identity;
  const Vec3<float> axes[3] = {right, up, forward};
  for (int c = 0; c < 3; ++c) {
    view.m[0][c] = axes[c].x;
    view.m[1][c] = axes[c].y;
    view.m[2][c] = axes[c].z;
    // Moves the camera to the origin: unturned at z = -10, it puts the world's origin at depth 10.
    view.m[3][c] = -position.Dot(axes[c]);
  }
}

Vec3<float> Camera::Get_Position() const { return {matrix.m[0][3], matrix.m[1][3], matrix.m[2][3]}; }

void Camera::Get_Direction(float &pitch, float &heading) const {
  Matrix3x4_Get_Direction_Angles(matrix, pitch, heading);
  // Brings a pitch such as 350 degrees to -10.
  if (pitch > std::numbers::pi_v<float>) {
    pitch -= 2.0f * std::numbers::pi_v<float>;
  }
}

// Uses the planes of the last projection update, so the matrix must not have changed since.
Vec3<float> Camera::Fit_Sphere(const float radius) const {
  const Vec3<float> position = Get_Position();
  const Vec3<float> forward = {matrix.m[0][2], matrix.m[1][2], matrix.m[2][2]};
  float best = nearClip + radius;
  // The view is symmetric, so one side plane and one upper plane stand for all four.
  for (const int side : {Frustum::LEFT, Frustum::TOP}) {
    const Plane &plane = viewFrustum.planes[side];
    const float along = plane.normal.Dot(forward);
    if (along == 0.0f) {
      continue;
    }
    const Vec3<float> touching = Vec3_Add_Scaled(position, -radius, plane.normal);
    // The distance at which the sphere just touches the plane: for radius 1 and a 90 degree view,
    // the top plane gives 1.414. The larger result satisfies both planes.
    best = std::max(best, (plane.d - plane.normal.Dot(touching)) / along);
  }
  return Vec3_Add_Scaled(position, best, forward);
}

// Pop only after a push that returned true, or the parent's matrix would be removed.
bool Camera::Push_Multiply(const Matrix3x4_template<float> &world) { return stacks.Push_Multiply(world); }

bool Camera::Push(const Matrix3x4_template<float> &world) { return stacks.Push_Copy(world); }

void Camera::Pop() { stacks.Pop(); }

void Camera::Reset() {
  Matrix4x4_template<float> viewProjection;
  // View comes first because points are row vectors here, with the translation in the last row.
  Matrix4x4_Multiply(viewProjection, view, projection);
  stacks.Set_View_Projection(viewProjection);
  stacks.Reset();
}
