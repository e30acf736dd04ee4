#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

struct ALCdevice_struct;

namespace platform {

class Audio_Mixer;

// Plays a mixer's output on a sound card: one OpenAL stream of a few short
// pieces, which a thread of the feed's own renders again as the card plays
// them. Should the card go away, the thread keeps mixing at the pace of the
// wall clock into nowhere, so sounds still end when they should.
class Audio_Card_Feed {
 public:
  // Both borrowed for the feed's life; the device's context is current.
  Audio_Card_Feed(Audio_Mixer &mixer, ALCdevice_struct *device);
  ~Audio_Card_Feed();
  Audio_Card_Feed(const Audio_Card_Feed &) = delete;
  Audio_Card_Feed &operator=(const Audio_Card_Feed &) = delete;

  // Queues the first pieces and starts playing them; false when the card
  // refuses the stream.
  bool Start();
  // Stops the thread and gives the stream back; also run by the destructor.
  void Stop();

 private:
  void Run();
  // Mixes one piece into the stream's buffer and queues it.
  bool Queue_Piece(uint32_t buffer);
  bool Card_Connected() const;
  void Mix_Into_Nowhere(uint64_t frames);

  Audio_Mixer &mixer;
  ALCdevice_struct *const device;
  uint32_t source = 0;
  std::vector<uint32_t> buffers;
  std::vector<float> mix;
  std::vector<int16_t> pcm;
  // Said once: a piece the card would not take.
  bool refused = false;
  std::atomic<bool> running{false};
  std::thread thread;
};

}  // namespace platform
