#pragma once
// Puts a file's written bytes on the disk on a thread of its own, so whoever wrote them
// goes on without waiting for the disk. Flushes asked for while one runs are served by
// the next one, which covers them all. Nothing throws.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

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
  // Puts these files and folders on the disk once, before any flush asked for after this
  // call: what a new file was made of (the file, its log, the folder naming them), so that
  // making it need not wait for the disk. Not counted in flushed(); a failure is in failed().
  void RequestOnce(std::vector<std::filesystem::path> paths);
  // The same at once, on the caller's thread; false when one of them failed.
  static bool SyncNow(const std::vector<std::filesystem::path>& paths);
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
  std::vector<std::filesystem::path> once_;  // RequestOnce's, not yet taken
  bool syncingOnce_ = false;                 // the thread is putting them on the disk
  bool stop_ = false;
  std::thread thread_;  // last: started once the rest is set up
};

}  // namespace engine
