#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Sound_Handle;
class Sound_Sample;
class Sound_Sample_Pool;

// Every sound file named by the game set or the interface becomes one
// shared handle on its first request. Names compare byte by byte, so two
// spellings of one file are two handles. The data is loaded lazily, on the
// first play, and accounted in the pool.
class Sound_Sample_Cache {
 public:
  static constexpr uint32_t POOL_LIMIT = 10 * 1024 * 1024;

  Sound_Sample_Cache();
  ~Sound_Sample_Cache();
  Sound_Sample_Cache(const Sound_Sample_Cache &) = delete;
  Sound_Sample_Cache &operator=(const Sound_Sample_Cache &) = delete;

  void Create_Pool();
  // For tests: a pool of exactly this budget.
  void Create_Pool(uint32_t limit, uint64_t availableMemory);
  // Null when the file does not open; nothing is remembered then.
  Sound_Handle *Get_Handle(const std::string &fileName);
  // Makes the handle's data ready to play; false when it cannot load or
  // does not fit.
  bool Acquire(Sound_Handle &handle);
  void Release(Sound_Handle &handle);
  void Release_All();

  const Sound_Sample_Pool *Pool() const { return pool.get(); }
  size_t Handle_Count() const { return handles.size(); }
  int32_t Next_Id() const { return nextId; }

 private:
  std::map<std::string, std::unique_ptr<Sound_Handle>> handles;
  std::map<std::string, std::unique_ptr<Sound_Sample>> samples;
  std::unique_ptr<Sound_Sample_Pool> pool;
  int32_t nextId = 0;
};
