#pragma once
// An SQLite file layer over the default one that fails on cue, for the disk troubles a test
// cannot make for real (root writes into read-only files, and a full disk is hard to arrange):
//   failWrites   every write of a file returns SQLITE_FULL ("database or disk is full");
//   failShm      the shared-memory index cannot grow ("disk I/O error"), as on a full disk;
//   readOnly     files open read-only, as a read-only file would;
//   failOpens    no file opens ("unable to open database file"), for a second connection that fails.
// Register once with Vfs(); give its name in Store::Options::vfs.
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace tv::test {

class FaultySqliteVfs {
 public:
  static constexpr const char* kName = "tv_faulty";
  std::atomic<bool> failWrites{false};
  std::atomic<bool> failShm{false};
  std::atomic<bool> readOnly{false};
  std::atomic<bool> failOpens{false};

  static FaultySqliteVfs& Vfs() {
    static FaultySqliteVfs* vfs = [] {
      auto* v = new FaultySqliteVfs();
      v->Register();
      return v;
    }();
    return *vfs;
  }
  void Reset() {
    failWrites = false;
    failShm = false;
    readOnly = false;
    failOpens = false;
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
  };

  static sqlite3_vfs* Real() { return static_cast<sqlite3_vfs*>(Vfs().vfs_.pAppData); }
  static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Close(sqlite3_file* f) {
    int rc = R(f)->pMethods ? R(f)->pMethods->xClose(R(f)) : SQLITE_OK;
    return rc;
  }
  static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), p, n, o); }
  static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (Vfs().failWrites) return SQLITE_FULL;
    return R(f)->pMethods->xWrite(R(f), p, n, o);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 s) { return R(f)->pMethods->xTruncate(R(f), s); }
  static int Sync(sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* s) { return R(f)->pMethods->xFileSize(R(f), s); }
  static int Lock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
  static int Unlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
  static int CheckLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
  static int Control(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
  static int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
  static int Device(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (Vfs().failShm) return SQLITE_IOERR_SHMSIZE;
    return R(f)->pMethods->xShmMap(R(f), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); }
  static void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
  static int ShmUnmap(sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    static const sqlite3_io_methods methods = {
        2,       Close,  Read,       Write,  Truncate,   Sync,     FileSize, Lock, Unlock, CheckLock,
        Control, SectorSize, Device, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr};
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    if (Vfs().failOpens) {
      file->base.pMethods = nullptr;
      return SQLITE_CANTOPEN;
    }
    std::memset(file->real, 0, size_t(Real()->szOsFile));
    if (Vfs().readOnly && (flags & SQLITE_OPEN_READWRITE)) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
  }
  static int Delete(sqlite3_vfs*, const char* name, int sync) { return Real()->xDelete(Real(), name, sync); }
  static int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    int rc = Real()->xAccess(Real(), name, flags, out);
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && Vfs().readOnly) *out = 0;
    return rc;
  }
  static int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return Real()->xFullPathname(Real(), name, n, out);
  }
  static int Randomness(sqlite3_vfs*, int n, char* out) { return Real()->xRandomness(Real(), n, out); }
  static int Sleep(sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); }
  static int CurrentTime(sqlite3_vfs*, double* t) { return Real()->xCurrentTime(Real(), t); }

  void Register() {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    std::memset(&vfs_, 0, sizeof vfs_);
    vfs_.iVersion = 1;
    vfs_.szOsFile = int(sizeof(File)) + real->szOsFile;
    vfs_.mxPathname = real->mxPathname;
    vfs_.zName = kName;
    vfs_.pAppData = real;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    sqlite3_vfs_register(&vfs_, 0);
  }

  sqlite3_vfs vfs_{};
};

}  // namespace tv::test
