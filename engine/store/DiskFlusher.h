#pragma once
// Puts a file's written bytes on the disk on a thread of its own, so whoever wrote them
// goes on without waiting for the disk. Flushes asked for while one runs are served by
// the next one, which covers them all. Nothing throws.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

class DiskFlusher {
 public:
  explicit DiskFlusher(std::filesystem::path file);
  // Finishes a flush asked for before, then stops.
  ~DiskFlusher();
  DiskFlusher(const DiskFlusher&) = delete;
  DiskFlusher& operator=(const DiskFlusher&) = delete;

  // Everything written to the file before this call reaches the disk soon after it.
  void Request();
  // Until every flush asked for so far is done.
  void Wait();
  // Flushes done, and those that failed (a file that cannot be opened or flushed).
  std::uint64_t flushed() const;
  std::uint64_t failed() const;

 private:
  void Run();

  const std::filesystem::path file_;
  int fd_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::uint64_t requested_ = 0, served_ = 0, flushed_ = 0, failed_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: started once the rest is set up
};

}  // namespace engine
