#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <atomic>
#include <cerrno>

namespace tv {

namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

IoStatus Fail(std::string_view what, const fs::path& path, std::error_code ec) {
  return IoStatus::Failure(fmt::format("{} {}: {}", what, path.string(), ec.message()), ec);
}

fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Dot-prefixed so it is not mistaken for a save file; pid and counter keep two writers (or two
// threads) from sharing one temporary.
fs::path TempPathFor(const fs::path& path, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  unsigned n = counter.fetch_add(1) + attempt;
  return FolderOf(path) / fmt::format(".{}.tmp-{}-{}", path.filename().string(), ::getpid(), n);
}

}  // namespace

const FileOps& PosixFileOps() {
  static const FileOps ops{
      [](const char* p, int flags, mode_t mode) { return ::open(p, flags, mode); },
      [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](const char* from, const char* to) { return ::rename(from, to); },
      [](const char* p) { return ::unlink(p); },
  };
  return ops;
}

IoStatus SyncFolder(const fs::path& folder, const FileOps& ops) {
  int fd = ops.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return Fail("cannot open folder", folder, LastError());
  int rc = ops.fsync(fd);
  std::error_code ec = rc < 0 ? LastError() : std::error_code();
  ops.close(fd);
  // Some file systems cannot sync a folder at all (EINVAL); the rename is as durable as they allow.
  if (rc < 0 && ec != std::errc::invalid_argument) return Fail("cannot sync folder", folder, ec);
  return IoStatus::Success();
}

IoStatus WriteFileAtomic(const fs::path& path, std::string_view bytes, const FileOps& ops) {
  if (path.filename().empty()) return IoStatus::Failure(fmt::format("cannot write {}: no file name", path.string()));

  fs::path temp;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = TempPathFor(path, attempt);
    fd = ops.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A temporary left by a crashed run may hold the name: try the next one.
    if (fd < 0 && errno != EEXIST) return Fail("cannot create temporary file for", path, LastError());
  }
  if (fd < 0) return Fail("cannot create temporary file for", path, LastError());

  // From here on every failure removes the temporary; the target is not touched until the rename.
  auto abandon = [&](std::string_view what, std::error_code ec, bool closeFd) {
    if (closeFd) ops.close(fd);
    ops.unlink(temp.c_str());
    return Fail(what, path, ec);
  };

  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ops.write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write", LastError(), true);
    }
    if (n == 0) return abandon("cannot write", std::make_error_code(std::errc::io_error), true);
    data += n;
    left -= size_t(n);
  }
  if (ops.fsync(fd) < 0) return abandon("cannot sync", LastError(), true);
  // close can report a deferred write error (e.g. on network file systems).
  if (ops.close(fd) < 0) return abandon("cannot close", LastError(), false);
  if (ops.rename(temp.c_str(), path.c_str()) < 0) return abandon("cannot replace", LastError(), false);

  if (auto synced = SyncFolder(FolderOf(path), ops); !synced)
    return IoStatus::Failure(fmt::format("{} was replaced, but its folder could not be synced: {}", path.string(),
                                         synced.Error()),
                             synced.Code());
  return IoStatus::Success();
}

IoResult<std::string> ReadFile(const fs::path& path) {
  // O_NONBLOCK so a FIFO under the save name cannot hang the game; it has no effect on regular files.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    auto ec = LastError();
    return IoResult<std::string>::Failure(Fail("cannot open", path, ec));
  }
  struct stat st {};
  if (::fstat(fd, &st) < 0) {
    auto ec = LastError();
    ::close(fd);
    return IoResult<std::string>::Failure(Fail("cannot stat", path, ec));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return IoResult<std::string>::Failure(
        IoStatus::Failure(fmt::format("cannot read {}: not a regular file", path.string()),
                          std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory
                                                                   : std::errc::invalid_argument)));
  }
  std::string bytes;
  bytes.reserve(size_t(st.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      auto ec = LastError();
      ::close(fd);
      return IoResult<std::string>::Failure(Fail("cannot read", path, ec));
    }
    if (n == 0) break;
    bytes.append(buffer, size_t(n));
  }
  ::close(fd);
  return IoResult<std::string>::Success(std::move(bytes));
}

IoStatus QuarantineFile(const fs::path& path, std::string_view suffix) {
  if (suffix.empty()) return IoStatus::Failure(fmt::format("cannot move {} aside: empty suffix", path.string()));
  fs::path aside = path;
  aside += std::string(suffix);
  // rename replaces an older quarantined file in one step.
  if (::rename(path.c_str(), aside.c_str()) < 0) return Fail("cannot move aside", path, LastError());
  return SyncFolder(FolderOf(path));
}

}  // namespace tv
