/*
 * Pulls mixed sound from a loopback device as time passes, and hands it to a WAV writer if there
 * is one. Time comes from the caller through Advance or from a thread that follows the steady
 * clock; both end in Render_Frames, whose lock also guards the frame count behind Elapsed_Ms.
 */
#include "platform/Loopback_Renderer.h"

#include "platform/Audio_Device.h"
#include "platform/Wav_File_Writer.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace platform {

namespace {

constexpr uint64_t RATE = Audio_Device::LOOPBACK_RATE;
// Frames mixed in one call to the device.
constexpr uint64_t STEP_FRAMES = 4096;
// How often the wall-clock thread catches up.
constexpr auto WALL_CLOCK_STEP = std::chrono::milliseconds(10);

}  // namespace

Loopback_Renderer::Loopback_Renderer(Audio_Device &device, Wav_File_Writer *writer) : device(device), writer(writer) {}

Loopback_Renderer::~Loopback_Renderer() { Stop_Wall_Clock(); }

void Loopback_Renderer::Advance(const uint32_t milliseconds) {
  // Carries the fraction of a frame between calls: at a rate of 44100, 1 ms gives 44 frames and
  // leaves 100 thousandths for the next call.
  const uint64_t thousandths = thousandthsOfFrame + milliseconds * RATE;
  thousandthsOfFrame = thousandths % 1000;
  Render_Frames(thousandths / 1000);
}

void Loopback_Renderer::Start_Wall_Clock() {
  // A second start must stop here, since assigning over a joinable thread ends the program.
  if (running.exchange(true)) {
    return;
  }
  thread = std::thread([this] { Run_Wall_Clock(); });
}

void Loopback_Renderer::Stop_Wall_Clock() {
  // Cleared before the join, or the loop would never end.
  running = false;
  if (thread.joinable()) {
    thread.join();
  }
}

uint64_t Loopback_Renderer::Elapsed_Ms() const {
  const std::lock_guard<std::mutex> lock(mixing);
  return framesMixed * 1000 / RATE;
}

void Loopback_Renderer::Render_Frames(uint64_t frames) {
  const std::lock_guard<std::mutex> lock(mixing);
  std::vector<int16_t> samples;
  while (frames > 0) {
    const uint64_t step = std::min(frames, STEP_FRAMES);
    samples.resize(step * Audio_Device::LOOPBACK_CHANNELS);
    if (!device.Render(samples)) {
      return;
    }
    if (writer != nullptr) {
      writer->Write(samples);
    }
    framesMixed += step;
    frames -= step;
  }
}

void Loopback_Renderer::Run_Wall_Clock() {
  const auto start = std::chrono::steady_clock::now();
  uint64_t rendered = 0;
  while (running) {
    std::this_thread::sleep_for(WALL_CLOCK_STEP);
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // Counted from the start, not per step, so late wake-ups and rounding do not add up.
    const uint64_t due = static_cast<uint64_t>(elapsed.count()) * RATE / 1000000;
    Render_Frames(due - rendered);
    rendered = due;
  }
}

}  // namespace platform
