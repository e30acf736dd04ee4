#pragma once

#include "core/Vec3.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Camera_clock.h"

#include <cstdint>
#include <memory>

class Camera_path;
class Engine_options;
class Scene_manager;

// The camera the player steers over the map: each frame its owner fills the
// input record and the camera flies by it, sideways and forwards parallel
// to the ground, up and down with the wheel, pushed by the cursor at the
// screen edges, kept above the ground and inside the map's playable box.
// While a path plays, the path moves the camera instead, and free flight
// resumes where the path leaves it.
class Cinematographer : public Camera {
 public:
  struct Input {
    int32_t forward = 0;
    int32_t back = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t wheelSteps = 0;
    // Decays over frames; not cleared with the rest.
    int32_t wheelCarry = 0;
    // The cursor in fractions of the screen.
    float mouseX = 0.5f;
    float mouseY = 0.5f;
    float mouseDx = 0.0f;
    float mouseDy = 0.0f;
    int32_t freeLook = 0;
    int32_t edgeScrollOff = 0;
    int32_t fast = 0;
    int32_t recentre = 0;
  };

  static constexpr float MINIMUM_CLEARANCE = 6.0f;
  static constexpr float MAXIMUM_HEIGHT = 200.0f;
  static constexpr float EDGE_MARGIN = 20.0f;
  static constexpr float EDGE_ZONE = 0.01f;
  static constexpr float ACCELERATION = 10.0f;
  static constexpr float PITCH_LIMIT = 1.5358897f;
  static constexpr float LONGEST_STEP_S = 0.5f;

  // scene (borrowed, may be null) bounds the flight by its landscape. The
  // frame time handed to each update drives the camera.
  Cinematographer(const Engine_options &options, Scene_manager *scene);
  // As above, driven by clock (borrowed, outlives the camera) instead.
  Cinematographer(const Engine_options &options, Scene_manager *scene, const Camera_clock &clock);

  // Plays path (borrowed until it ends or is stopped) from offset
  // milliseconds in, timed by clock when given, else by the camera's own.
  // False, nothing changed, while a path plays.
  bool Play_Path(Camera_path &path, const Camera_clock *clock, uint32_t offset);
  // Back to free flight where the path has put the camera. False when no
  // path plays.
  bool Stop_Path();
  const Camera_path *Path() const { return path; }
  // Milliseconds since the path started, or -1 without a path.
  int64_t Path_Elapsed() const;

  Input &Get_Input() { return input; }
  void Reset_Input();
  void Set_Position(const Vec3<float> &position) { this->position = position; }
  void Set_Direction(float pitch, float heading);
  const Vec3<float> &Position() const { return position; }
  float Pitch() const { return pitch; }
  float Heading() const { return heading; }
  const Vec3<float> &Get_Velocity() const { return velocity; }
  // 255 when the cursor pushed the camera at that edge in the last update.
  uint8_t Edge_Flag_Left() const { return edgeLeft ? 255 : 0; }
  uint8_t Edge_Flag_Right() const { return edgeRight ? 255 : 0; }
  uint8_t Edge_Flag_Top() const { return edgeTop ? 255 : 0; }
  uint8_t Edge_Flag_Bottom() const { return edgeBottom ? 255 : 0; }
  // Stops the camera where it is.
  void Reset_Motion();
  // Flies the camera to look at the ground point (x, z) from 60 units back
  // along its heading, until it arrives, a direction key or edge push takes
  // over, or it no longer moves.
  void Set_Controller_Target(float x, float z);
  bool In_Target_Mode() const { return targetMode; }
  // Where the camera flies to look at the ground point (x, z).
  Vec3<float> Target_View(float x, float z) const;
  // Keeps a position above the ground and inside the play area.
  void Clamp(Vec3<float> &point) const;
  // The matrix from the flight state, as the next frame would set it.
  void Apply_State();

 protected:
  void update(uint32_t time) override;
  // Whether the keyboard is on the game's own window; the pitch recentres
  // only then. The game camera asks its window system.
  virtual bool Keyboard_Focus_On_Game() const { return true; }

 private:
  // The frame time of the last update, for a camera without a clock.
  class Frame_clock : public Camera_clock {
   public:
    uint32_t Current_Milliseconds() const override { return now; }
    uint32_t now = 0;
  };

  void Fly(float dt);
  // True while the flight to the target goes on.
  bool Fly_To_Target(float dt, bool steered);
  // Moves by the speeds of the last update and turns with free-look.
  void Fly_By_Input(float dt, bool left, bool rightward, bool forward, bool back);
  void Recentre(float dt);
  // The path's view this frame; free flight again when the path is over.
  void Follow_Path(uint32_t now);
  // The controller stops: no speed, no edge push, no target.
  void Reset_Controller();

  const Engine_options &options;
  Scene_manager *scene;
  Input input;
  uint32_t lastUpdate = 0;
  float pitch = 0.0f;
  float heading = 0.0f;
  Vec3<float> position{0.0f, 0.0f, 0.0f};
  Vec3<float> velocity{0.0f, 0.0f, 0.0f};
  Vec3<float> current{0.0f, 0.0f, 0.0f};
  bool edgeLeft = false;
  bool edgeRight = false;
  bool edgeTop = false;
  bool edgeBottom = false;
  bool targetMode = false;
  float targetX = 0.0f;
  float targetZ = 0.0f;
  Frame_clock frameClock;
  const Camera_clock *defaultClock;
  const Camera_clock *currentClock;
  Camera_path *path = nullptr;
};
