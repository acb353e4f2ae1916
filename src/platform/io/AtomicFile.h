#pragma once
// Whole-file writes that never leave a torn target: the bytes go to a temporary file in the same
// folder, are synced, and the temporary is renamed over the target (then the folder is synced so
// the rename itself survives a power cut). A failed write leaves the old file as it was.
#include "platform/io/IoResult.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

// The system calls the writer uses, so tests can make any one of them fail (a full disk, a failing
// sync) without needing a broken disk or permissions that root ignores. Same contracts as POSIX:
// -1 with errno set on failure.
struct FileOps {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<ssize_t(int fd, const void* data, size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* path)> unlink;
};

const FileOps& PosixFileOps();

// Fails with the step and the system's reason ("cannot write X: No space left on device"). If only
// the final folder sync fails, the new file is in place and the message says so.
IoStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                         const FileOps& ops = PosixFileOps());

// The whole file. A missing file fails with IsNotFound() true, so callers can tell "no save yet"
// from a real read error.
IoResult<std::string> ReadFile(const std::filesystem::path& path);

// Moves a bad file aside to path + suffix (e.g. "X_Save.txt" -> "X_Save.txt.corrupt") so the next
// write does not destroy what may still be recovered by hand. An older copy under that name is
// replaced.
IoStatus QuarantineFile(const std::filesystem::path& path, std::string_view suffix);

// Makes a finished rename in the folder durable.
IoStatus SyncFolder(const std::filesystem::path& folder, const FileOps& ops = PosixFileOps());

}  // namespace tv
