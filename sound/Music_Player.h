#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Music_Notices;
class Music_Output;

// Plays one MPEG audio track, read whole through the file manager and
// decoded in memory, on a music output. A per-frame poll feeds the output,
// notices the end of the track and lowers the volume of a fade-out by one
// step. Starts and stops are announced unless notices are off.
class Music_Player {
 public:
  // Each fade poll lowers the volume by this much (1.7 dB).
  static constexpr int32_t FADE_STEP = 170;

  // Both borrowed; either may be null (no output: nothing is heard; no
  // notices: nothing is announced).
  Music_Player(Music_Output *output, Music_Notices *notices);
  ~Music_Player();
  Music_Player(const Music_Player &) = delete;
  Music_Player &operator=(const Music_Player &) = delete;

  // Forgets the track without announcing anything; volume and fade level
  // become the volume.
  void Reset(int32_t newVolume);
  void Set_No_Notices(bool off) { noNotices = off; }
  // False outside -10000..0 or when nothing plays.
  bool Set_Volume(int32_t newVolume);
  // False for an empty name, a missing file or one that is no MPEG audio.
  bool Play_File(const std::string &fileName, int32_t newVolume);
  // False when nothing plays.
  bool Stop();
  void Start_Fade() { fading = true; }
  // Once per frame; always false.
  bool Poll();
  bool Is_Playing() const { return playing; }
  bool Is_Fading() const { return fading; }
  int32_t Volume() const { return volume; }
  int32_t Fade_Level() const { return fadeLevel; }
  // Ends playing and gives everything back; announces the stop of a track
  // it held.
  void Release_Graph();

 private:
  bool Load_Track(const std::string &fileName);
  bool Start_Output();
  void Feed_Output();
  void Send_Notice(uint8_t notice);
  void Fade_Step();

  Music_Output *output;
  Music_Notices *notices;
  std::vector<int16_t> pcm;
  size_t fed = 0;
  uint32_t samplesPerSecond = 0;
  uint16_t channels = 0;
  bool noticeOwner = false;
  bool playing = false;
  bool fading = false;
  int32_t volume = 0;
  int32_t fadeLevel = 0;
  bool noNotices = false;
};
