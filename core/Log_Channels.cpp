/*
 * Holds the channels and their file names in two arrays looked up by the same index, each lookup
 * checked against its own array's length. Channels 20 to 45 therefore have a stream but a null
 * name.
 */
#include "core/Log_Channels.h"

namespace {

Log_Stream channels[LOG_CHANNEL_COUNT];

// The order is the channel numbering, so moving a line pairs channels with other files.
constexpr const char *FILE_NAMES[LOG_NAMED_CHANNEL_COUNT] = {
    "Default_Trace.log",
    "Brannoc_Trace.log",
    "Ysolde_Trace.log",
    "Game_Set.log",
    "sound_man.log",
    "client.log",
    "server.log",
    "editor.log",
    "Art_Problems.log",
    "Art - Mesh Files Loaded.log",
    "Art - Mesh Errors.log",
    "Art - Legacy Mesh Files.log",
    "Art - Anim Files Loaded.log",
    "Art - Anim Errors.log",
    "Art - Legacy Anim Files.log",
    "Art - Textures Loaded.log",
    "Art - Sprite Textures.log",
    "Art - Sprite Texture Load Failed.log",
    "Quillan_Trace.log",
    "Network_Trace.log",
};

}  // namespace

const Log_Stream *Log_Channel(const int32_t channel) {
  if (channel < 0 || channel >= LOG_CHANNEL_COUNT) {
    return nullptr;
  }
  return &channels[channel];
}

const char *Log_Channel_File_Name(const int32_t channel) {
  if (channel < 0 || channel >= LOG_NAMED_CHANNEL_COUNT) {
    return nullptr;
  }
  return FILE_NAMES[channel];
}
