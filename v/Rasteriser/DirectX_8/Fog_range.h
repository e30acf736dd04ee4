#pragma once

class Engine_options;

// Where fog starts and ends in front of the camera, and the factor that maps
// a distance into that range; an atmosphere starts with this.
struct Fog_range {
  float start = 0.0f;
  float end = 0.0f;
  float scale = 0.0f;
};

// Fog ends a little short of the far clip plane and starts halfway there.
Fog_range Fog_Range_From_Options(const Engine_options &options);
