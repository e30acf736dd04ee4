#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <string>

class Sound_Handle;
struct Sound_Source_Link;

// The voices and the music player, as the objects of a game drive them. The
// sound subsystem provides the implementation and installs it; without one
// the game is silent and every request is dropped.
class Sound_Manager {
 public:
  virtual ~Sound_Manager() = default;

  // Starts the tag's sound from the link's sound map for the link's object.
  virtual void Register_Source(int32_t soundTag, Sound_Source_Link &link, int32_t flag) = 0;
  virtual void Play_Streamed_Sound(Sound_Handle &sound, Sound_Source_Link &link) = 0;
  virtual void Stop_Source_Voice(Sound_Source_Link &link) = 0;
  // Forgets the link in its voice's record; the voice may play on.
  virtual void Detach_Link(Sound_Source_Link &link) = 0;
  // The positional forms: an object's sound at its own position (read when
  // the sound starts), an interface window's chosen sound, and a player's
  // sound for a handle, placed at a copy of the position or flat. Without an
  // implementation of its own a manager drops them.
  virtual void Register_Object_Source(int32_t, Sound_Source_Link &, const Vec3<float> &, int32_t) {}
  virtual void Register_Interface_Source(Sound_Source_Link &) {}
  virtual void Register_Player_Source(int32_t, uint32_t, Sound_Handle &, const Vec3<float> &) {}
  virtual void Register_Source_Record(int32_t, uint32_t, Sound_Handle &) {}
  // The camera's 3x4 transform, row by row: rotation columns, then the
  // translation.
  virtual void Update_Listener(const float[12]) {}
  virtual bool Is_Near_Listener(const Vec3<float> &) const { return false; }
  // The in-game step, once per frame after Update_Listener: the frame's
  // requests are heard.
  virtual void Update() {}
  // Plays a music file now, or makes it the current track.
  virtual void Play_Music_File(const std::string &fileName, int32_t flag) = 0;
  virtual void Set_Music_Track(const std::string &fileName, int32_t flag) = 0;
  virtual void Stop_Music() = 0;
  virtual void Fade_Out_Music() = 0;
  virtual bool Is_Music_Playing() = 0;
  // Polls the music players: a track that ended restarts or finishes, and a
  // requested fade lowers the volume by a step.
  virtual void Update_Music() = 0;
  // A shared, counted handle of the sample file; null when sound is off or
  // the file is missing. Each handle given out is given back once.
  virtual Sound_Handle *Get_Sound_Handle(const std::string &fileName) = 0;
  virtual void Release_Sound_Handle(Sound_Handle &sound) = 0;
  // The briefing clips' sound track: a second player that tells the server
  // nothing. Its volume follows the effects volume.
  virtual bool Play_On_Second_Player(const std::string &) { return false; }
  virtual bool Stop_Second_Player() { return false; }
  virtual int32_t Second_Volume() const { return 0; }
  virtual int32_t Get_Music_Volume() const { return 0; }
  // Volumes in hundredths of a decibel, as the sound setup screen sets them;
  // one out of range is ignored (false for music).
  virtual void Set_Effects_Volume(int32_t) {}
  virtual bool Set_Music_Volume(int32_t) { return false; }

  // Not owned; null removes it.
  static void Install(Sound_Manager *manager) { installed = manager; }
  static Sound_Manager *Instance() { return installed; }

 private:
  static inline Sound_Manager *installed = nullptr;
};
