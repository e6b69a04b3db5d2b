/*
 * Puts a thin layer between SQLite and its default file system, passing calls on and counting
 * syncs on the way. Create the counter before opening the database to be measured, do the work,
 * then call Take. Files opened through it use a method table stored inside the counter, so close
 * them before it is destroyed. The count is reached through one static pointer, so only one
 * counter may live at a time.
 */
#pragma once
// Counts the disk flushes SQLite asks of its files, for tests of how durable a store is.

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace testsupport {

// Stands in as SQLite's default file layer while it lives and counts the disk flushes
// asked of the files it opened. Files opened before it keep the layer they had.
class SyncCounter {
 public:
  SyncCounter() {
    base_ = sqlite3_vfs_find(nullptr);
    // Copying the base layer keeps its other entry points, such as delete and access; only the
    // fields set below differ.
    vfs_ = *base_;
    vfs_.zName = "rs-sync-counter";
    vfs_.pAppData = this;
    // SQLite allocates this many bytes per open file: the shim first, then the real layer's own
    // file structure.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &SyncCounter::Open;
    current_ = this;
    // The 1 makes this the default, so connections that name no file layer go through it.
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncCounter() {
    sqlite3_vfs_unregister(&vfs_);
    current_ = nullptr;
  }
  // SQLite holds the address of vfs_, and vfs_ holds this object's, so the counter can't be
  // copied.
  SyncCounter(const SyncCounter&) = delete;
  SyncCounter& operator=(const SyncCounter&) = delete;

  int Take() { return std::exchange(syncs_, 0); }

 private:
  struct File {
    // Must stay the first member, since SQLite passes a pointer to it and Real casts that back to
    // File.
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<SyncCounter*>(vfs->pAppData);
    auto* shim = reinterpret_cast<File*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->base.pMethods = nullptr;
    // The base layer gets its own vfs pointer, because vfs_ carries a replaced pAppData and file
    // size.
    const int rc = self->base_->xOpen(self->base_, name, shim->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so the shim shows
    // methods only if the real file has them.
    if (shim->real->pMethods) {
      self->methods_ = *shim->real->pMethods;
      // Forward fills in the methods up to version 3; a higher number would promise SQLite more
      // than that.
      self->methods_.iVersion = std::min(self->methods_.iVersion, 3);
      Forward(self->methods_);
      shim->base.pMethods = &self->methods_;
    }
    return rc;
  }

  // Every call goes to the real file; a sync is counted first.
  static void Forward(sqlite3_io_methods& m) {
    m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
      return Real(f)->pMethods->xRead(Real(f), b, n, at);
    };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
      return Real(f)->pMethods->xWrite(Real(f), b, n, at);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
    m.xSync = [](sqlite3_file* f, int flags) {
      if (current_) ++current_->syncs_;
      return Real(f)->pMethods->xSync(Real(f), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
    m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
    m.xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
    m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
    m.xShmMap = [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
      return Real(f)->pMethods->xShmMap(Real(f), i, n, e, p);
    };
    m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); };
    m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
      return Real(f)->pMethods->xFetch(Real(f), at, n, p);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); };
  }

  // The method lambdas capture nothing and receive only the file, so they find the counter here.
  static inline SyncCounter* current_ = nullptr;
  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  int syncs_ = 0;
};

}  // namespace testsupport
