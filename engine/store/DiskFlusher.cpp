#include "engine/store/DiskFlusher.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "engine/store/DurableStorage.h"

namespace engine {

bool DiskFlusher::SyncNow(const std::vector<std::filesystem::path>& paths) {
#ifdef __EMSCRIPTEN__
  (void)paths;
  DurableStorage::Request();
  return true;
#else
  bool ok = true;
  for (const auto& path : paths) {
    // A folder is synced whole (its entries), a file its data.
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(path, ec);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    ok = fd >= 0 && (folder ? fsync(fd) : fdatasync(fd)) == 0 && ok;
    if (fd >= 0) close(fd);
  }
  return ok;
#endif
}

#ifdef __EMSCRIPTEN__
// A page has no threads to spare and no disk: the data folder's copy to IndexedDB is
// what makes a file durable, and it runs on the page's own thread.
DiskFlusher::DiskFlusher(std::filesystem::path file) : file_(std::move(file)) {
  (void)fd_;  // the desktop's thread's
  (void)stop_;
}

DiskFlusher::~DiskFlusher() = default;

void DiskFlusher::Request() {
  DurableStorage::Request();
  ++requested_;
  ++served_;
  ++flushed_;
}

void DiskFlusher::RequestOnce(std::vector<std::filesystem::path>) {
  (void)syncingOnce_;
  DurableStorage::Request();
}

void DiskFlusher::Wait() {}

std::uint64_t DiskFlusher::flushed() const { return flushed_; }

std::uint64_t DiskFlusher::failed() const { return failed_; }

void DiskFlusher::Run() {}
#else
DiskFlusher::DiskFlusher(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Run(); }) {}

DiskFlusher::~DiskFlusher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  if (fd_ >= 0) close(fd_);
}

void DiskFlusher::Request() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requested_;
  }
  wake_.notify_one();
}

void DiskFlusher::RequestOnce(std::vector<std::filesystem::path> paths) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    once_.insert(once_.end(), paths.begin(), paths.end());
  }
  wake_.notify_one();
}

void DiskFlusher::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return served_ == requested_ && once_.empty() && !syncingOnce_; });
}

std::uint64_t DiskFlusher::flushed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return flushed_;
}

std::uint64_t DiskFlusher::failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

void DiskFlusher::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || served_ < requested_ || !once_.empty(); });
    if (!once_.empty()) {
      // Before any flush asked for after them: a flushed log in a file whose own making
      // never reached the disk could still be lost.
      std::vector<std::filesystem::path> paths;
      paths.swap(once_);
      syncingOnce_ = true;
      lock.unlock();
      const bool ok = SyncNow(paths);
      lock.lock();
      syncingOnce_ = false;
      failed_ += ok ? 0 : 1;
      done_.notify_all();
      continue;
    }
    if (served_ == requested_) return;  // stopping, nothing left to flush
    const std::uint64_t upTo = requested_;
    lock.unlock();
    // Opened on first use: the file may not exist yet when the flusher is made.
    if (fd_ < 0) fd_ = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd_ >= 0 && fdatasync(fd_) == 0;
    lock.lock();
    ++(ok ? flushed_ : failed_);
    served_ = upTo;
    done_.notify_all();
  }
}
#endif

}  // namespace engine
