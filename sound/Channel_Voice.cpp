/*
 * Defines the constructor and destructor where the buffer, stream and record types are complete;
 * the header only forward-declares them, and unique_ptr needs the full type to delete.
 */
#include "sound/Channel_Voice.h"

#include "sound/Base_Sound_Buffer.h"
#include "sound/Streaming_Sound_Buffer.h"
#include "sound/Voice_Record.h"

Channel_Voice::Channel_Voice(std::unique_ptr<Base_Sound_Buffer> buffer, std::unique_ptr<Streaming_Sound_Buffer> stream,
                             const Sound_Handle *handle, std::unique_ptr<Voice_Record> record)
    : buffer(std::move(buffer)), stream(std::move(stream)), handle(handle), record(std::move(record)) {}

Channel_Voice::~Channel_Voice() = default;
