#pragma once

#include "core/Frustum.h"
#include "core/Matrix3x4_template.h"
#include "core/Matrix4x4_template.h"
#include "core/Vec3.h"
#include "core/View_Volume.h"
#include "v/Structures/Matrix3x4_stack.h"

#include <cstdint>

class Engine_options;
class Rasteriser_driver;

// Where a viewport looks from and how it projects. The matrix carries camera
// space (x right, y up, z forward) into the world. Every node of a scene pass
// pushes its world matrix onto the camera's stacks and pops it afterwards;
// each projection update empties them. Subclasses move the camera in update
// and ask for picks in pick_request.
class Camera {
 public:
  // What a pick request asks for.
  enum Pick_mode : uint32_t {
    NO_PICK = 0,
    PICK_VOLUME = 1,
    // Also sets the pick ray, so that meshes can test their triangles.
    PICK_PRECISE = 2,
  };

  // The field of view and clip distances are read from the options once.
  explicit Camera(const Engine_options &options);
  virtual ~Camera() = default;
  Camera(const Camera &) = delete;
  Camera &operator=(const Camera &) = delete;

  // The frame's movement, then the pick request.
  void Frame_Step(uint32_t time);
  // Frustums, pick volume and ray, projection and view for the driver's
  // current viewport, then the stacks emptied.
  void Update_Projection(const Rasteriser_driver &driver);

  void Set_Matrix(const Matrix3x4_template<float> &newMatrix) { matrix = newMatrix; }
  const Matrix3x4_template<float> &Get_Matrix() const { return matrix; }
  Vec3<float> Get_Position() const;
  // Of the forward axis; the pitch lies in (-pi, pi].
  void Get_Direction(float &pitch, float &heading) const;
  // Viewport height over width, as of the last projection update.
  float Aspect_Ratio() const { return aspect; }
  // The point on the forward axis from which a sphere of the radius around
  // the camera's aim fills the view; never nearer than near plus radius.
  Vec3<float> Fit_Sphere(float radius) const;

  // The world matrix times the top (the matrix itself on the base), and
  // its product with the view projection. False, nothing pushed, when the
  // stacks are full: the caller skips that subtree.
  bool Push_Multiply(const Matrix3x4_template<float> &world);
  // The matrix as it is, already absolute.
  bool Push(const Matrix3x4_template<float> &world);
  void Pop();
  // Both stacks empty; the combined stack holds the view projection.
  void Reset();

  const Matrix_stack_pair &Stacks() const { return stacks; }
  const Frustum &View_Frustum() const { return viewFrustum; }
  const View_Volume &Pick_Volume() const { return pickVolume; }
  const Vec3<float> &Pick_Ray_Start() const { return pickRayStart; }
  const Vec3<float> &Pick_Ray_Direction() const { return pickRayDirection; }
  uint32_t Pick_Mode() const { return pickMode; }
  bool Has_Guard_Band() const { return guardBand; }
  const Frustum &Guard_Band_Frustum() const { return guardBandFrustum; }
  const Matrix4x4_template<float> &View() const { return view; }
  const Matrix4x4_template<float> &Projection() const { return projection; }
  float Field_Of_View() const { return fieldOfView; }
  // Radians; used from the next projection update.
  void Set_Field_Of_View(float radians) { fieldOfView = radians; }
  float Near() const { return nearClip; }
  float Far() const { return farClip; }
  // Used from the next projection update.
  void Set_Far(float distance) { farClip = distance; }
  // The height in world units of one pixel at the near plane, as of the
  // last projection update; the display's level-of-detail factor is taken
  // against it, so that a level's threshold reads as a distance from the
  // camera. 0 before the first update into a viewport with pixels.
  float Projection_Factor() const { return projectionFactor; }

 protected:
  // The base camera stays at the origin with no turn.
  virtual void update(uint32_t time);
  // NO_PICK, or a mode with the rectangle (fractions of the viewport from
  // its top left) filled.
  virtual uint32_t pick_request(float (&rectangle)[4]);

  Matrix3x4_template<float> matrix = Matrix3x4_template<float>::Identity;

 private:
  void Update_Pick(float viewAspect);
  void Update_Guard_Band(const Rasteriser_driver &driver, float viewAspect);
  void Update_Projection_Matrix(float width, float height);
  void Update_View_Matrix();

  float fieldOfView;
  float nearClip;
  float farClip;
  float aspect = 1.0f;
  float projectionFactor = 0.0f;
  Frustum viewFrustum{};
  View_Volume pickVolume{};
  Vec3<float> pickRayStart = Vec3<float>::Zero;
  Vec3<float> pickRayDirection = Vec3<float>::Zero;
  float pickRectangle[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  uint32_t pickMode = NO_PICK;
  Matrix_stack_pair stacks;
  Matrix4x4_template<float> view = Matrix4x4_template<float>::Identity;
  Matrix4x4_template<float> projection = Matrix4x4_template<float>::Identity;
  bool guardBand = false;
  Frustum guardBandFrustum{};
};
