#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

class Audio_Device;
class Wav_File_Writer;

// Turns a loopback device's mix into sound on a clock: either the caller
// advances the clock by hand (tools: fixed frames, faster than real time), or
// a thread of the renderer's own keeps pace with the wall clock (the program).
// What is mixed goes to the WAV writer when there is one, else nowhere.
class Loopback_Renderer {
 public:
  // Both borrowed for the renderer's life; writer may be null.
  Loopback_Renderer(Audio_Device &device, Wav_File_Writer *writer);
  ~Loopback_Renderer();
  Loopback_Renderer(const Loopback_Renderer &) = delete;
  Loopback_Renderer &operator=(const Loopback_Renderer &) = delete;

  // Mixes the frames of milliseconds more; the fraction of a frame left
  // over is carried to the next call, so 25 calls of 40 ms give 44,100.
  void Advance(uint32_t milliseconds);
  // Mixes on a thread, in steps of a few milliseconds, as the wall clock goes.
  void Start_Wall_Clock();
  void Stop_Wall_Clock();
  // Milliseconds mixed so far.
  uint64_t Elapsed_Ms() const;

 private:
  void Render_Frames(uint64_t frames);
  void Run_Wall_Clock();

  Audio_Device &device;
  Wav_File_Writer *const writer;
  mutable std::mutex mixing;
  uint64_t framesMixed = 0;
  uint64_t thousandthsOfFrame = 0;
  std::atomic<bool> running{false};
  std::thread thread;
};

}  // namespace platform
