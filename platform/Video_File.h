#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One video file decoded frame by frame into RGBA pixels (the file's own
// picture size, rows top first), in whatever container and codec the
// system's FFmpeg libraries read. Sound tracks are passed over.
class Video_File {
 public:
  enum class Open_Result : uint8_t { Opened, Missing, Unplayable };

  Video_File();
  ~Video_File();
  Video_File(const Video_File &) = delete;
  Video_File &operator=(const Video_File &) = delete;

  // Missing: no such file; Unplayable: no video stream, or one the
  // libraries cannot decode. Error() says why.
  Open_Result Open(const std::string &path);
  // The next frame into Pixels(); false at the end of the file or on a
  // decoding error (Error() then says so).
  bool Next_Frame();

  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  // Frames per second as the file states it; 25 when it states none.
  double Frame_Rate() const { return frameRate; }
  // Seconds of the last frame from the start of the file.
  double Frame_Time() const { return frameTime; }
  const std::vector<uint8_t> &Pixels() const { return pixels; }
  const std::string &Error() const { return error; }

 private:
  struct Decoder;
  std::unique_ptr<Decoder> decoder;
  int32_t width = 0;
  int32_t height = 0;
  double frameRate = 25.0;
  double frameTime = 0.0;
  std::vector<uint8_t> pixels;
  std::string error;
};

// Writes a video file of RGBA frames: MPEG-4 video in an AVI container.
// Used by the generator of the demo's intro video.
class Video_Writer {
 public:
  Video_Writer();
  ~Video_Writer();
  Video_Writer(const Video_Writer &) = delete;
  Video_Writer &operator=(const Video_Writer &) = delete;

  // Width and height must be even and positive; false with Error() when
  // the file cannot be made.
  bool Open(const std::string &path, int32_t width, int32_t height, int32_t framesPerSecond);
  // rgba holds width x height x 4 bytes, rows top first.
  bool Write_Frame(const std::vector<uint8_t> &rgba);
  // Flushes the encoder and writes the file's index.
  bool Close();
  const std::string &Error() const { return error; }

 private:
  struct Encoder;
  std::unique_ptr<Encoder> encoder;
  std::string error;
};

}  // namespace platform
