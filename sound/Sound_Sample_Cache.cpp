/*
 * Pairs each file name with a handle and a sample, and turns a handle's first play into loaded,
 * accounted data. Get_Handle only makes the pair. The first Acquire loads the sample, marks the
 * handle and enters the sample in the pool; while the mark stands, further calls just add a use.
 * Release gives one use back and clears the mark with the last one, so the next Acquire loads
 * again.
 */
#include "sound/Sound_Sample_Cache.h"

#include "core/File.h"
#include "core/Game_file_manager.h"
#include "sound/Sound_Handle.h"
#include "sound/Sound_Sample.h"
#include "sound/Sound_Sample_Pool.h"

namespace {

// The cache only tests that the file is there; its data is read at the
// first play.
bool File_Opens(const std::string &fileName) {
  Game_file_manager *const manager = Game_file_manager::Get();
  File *const file = manager == nullptr ? nullptr : manager->Open_Narrow(fileName, false, true, false, false, false);
  if (file == nullptr) {
    return false;
  }
  file->Release();
  return true;
}

}  // namespace

Sound_Sample_Cache::Sound_Sample_Cache() = default;

Sound_Sample_Cache::~Sound_Sample_Cache() { Release_All(); }

void Sound_Sample_Cache::Create_Pool() {
  pool = std::make_unique<Sound_Sample_Pool>(POOL_LIMIT);
  nextId = 0;
}

void Sound_Sample_Cache::Create_Pool(const uint32_t limit, const uint64_t availableMemory) {
  pool = std::make_unique<Sound_Sample_Pool>(limit, availableMemory);
  nextId = 0;
}

Sound_Handle *Sound_Sample_Cache::Get_Handle(const std::string &fileName) {
  if (const auto found = handles.find(fileName); found != handles.end()) {
    return found->second.get();
  }
  if (!File_Opens(fileName)) {
    return nullptr;
  }
  // The pool recognises a sample by this id. The handle borrows the sample, which stays in its own
  // map until Release_All.
  auto sample = std::make_unique<Sound_Sample>(fileName, nextId);
  ++nextId;
  auto handle = std::make_unique<Sound_Handle>(fileName, sample.get());
  samples[fileName] = std::move(sample);
  Sound_Handle *const made = handle.get();
  handles[fileName] = std::move(handle);
  return made;
}

bool Sound_Sample_Cache::Acquire(Sound_Handle &handle) {
  Sound_Sample *const sample = handle.Sample();
  if (sample == nullptr) {
    return false;
  }
  if (handle.Is_Loaded()) {
    sample->Add_Use();
    return true;
  }
  if (!sample->Load(handle.Duration_Out())) {
    return false;
  }
  handle.Set_Loaded(true);
  // Load has set the count to one, so this Release brings it to zero, frees the data and clears
  // the mark. Without a pool no first Acquire succeeds.
  if (pool == nullptr || !pool->Fits(*sample) || !pool->Admit(*sample)) {
    Release(handle);
    return false;
  }
  return true;
}

void Sound_Sample_Cache::Release(Sound_Handle &handle) {
  Sound_Sample *const sample = handle.Sample();
  if (sample != nullptr && sample->Release_Data() && sample->Uses() == 0) {
    handle.Set_Loaded(false);
  }
}

void Sound_Sample_Cache::Release_All() {
  // Handles give their uses back to their samples, so they go first.
  handles.clear();
  samples.clear();
  pool.reset();
}
