#pragma once

#include <string>
#include <vector>

// Encodes interleaved stereo samples in [-1, 1] at 44,100 Hz as an MPEG-1
// Layer II stream, written as bare frames: what the music player reads.
// False with the reason in error when the encoder or the file fails.
bool Write_Mp2_File(const std::string &path, const std::vector<float> &stereo, std::string &error);
