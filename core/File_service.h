#pragma once

#include <vector>

class File_source;

// The registry of every file source: a source registers itself when built and
// leaves when detached or deleted. Deleting the service deletes every source
// still registered, in registration order.
class File_service {
 public:
  File_service() = default;
  virtual ~File_service();
  File_service(const File_service &) = delete;
  File_service &operator=(const File_service &) = delete;

  void Register(File_source *source);
  void Unregister(File_source *source);
  const std::vector<File_source *> &Registered_Sources() const { return sources; }

 private:
  std::vector<File_source *> sources;
};
