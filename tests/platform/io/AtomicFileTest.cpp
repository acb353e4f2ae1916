/*
 * Exercises whole-file writes, reads and quarantine against a real temporary folder.
 * WriteFileAtomic fills a temporary, syncs and closes it, renames it over the target and then
 * syncs the folder, so a reader finds either the old or the new content. FileOps carries the
 * system calls of that sequence, and tests swap single entries of PosixFileOps to make one step
 * misbehave. Afterwards they check the target's content and the folder's names, where a leftover
 * temporary would show up.
 */
#include "platform/io/AtomicFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace tv {
namespace {

using test::ReadWhole;
using test::TempFolder;
using test::WriteWhole;

// The two contents differ in length and letters, so a mix of old and new can't pass for either.
const std::string kOld = "old save, must survive";
const std::string kNew(1500, 'n');

TEST(AtomicFile, WritesAndReplacesWithoutLeavingTemporaries) {
  TempFolder dir;
  auto target = dir / "Car_Save.txt";
  ASSERT_TRUE(WriteFileAtomic(target, kOld).Ok());
  EXPECT_EQ(ReadWhole(target), kOld);
  auto replaced = WriteFileAtomic(target, kNew);
  ASSERT_TRUE(replaced.Ok()) << replaced.Error();
  EXPECT_EQ(ReadWhole(target), kNew);
  // Empty content is a valid save and must replace the old one, not be skipped.
  ASSERT_TRUE(WriteFileAtomic(target, "").Ok());
  EXPECT_EQ(ReadWhole(target), "");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Car_Save.txt"});
}

TEST(AtomicFile, ShortAndInterruptedWritesStillWriteEverything) {
  TempFolder dir;
  FileOps ops = PosixFileOps();
  int calls = 0;
  // Every third call is interrupted before it writes, and the others take at most 7 bytes. The
  // writer has to retry after EINTR and go on from where a short write stopped.
  ops.write = [&](int fd, const void* data, size_t size) -> ssize_t {
    if (++calls % 3 == 0) {
      errno = EINTR;
      return -1;
    }
    return ::write(fd, data, std::min<size_t>(size, 7));
  };
  auto target = dir / "X_Save.txt";
  ASSERT_TRUE(WriteFileAtomic(target, kNew, ops).Ok());
  EXPECT_EQ(ReadWhole(target), kNew);
  // 1500 bytes at 7 a call need 215 successful writes, so a count above 200 proves the slow path
  // was really used.
  EXPECT_GT(calls, 200);
}

// Each step of the write made to fail in turn: the old file stays whole and no temporary is left.
TEST(AtomicFile, FailureAtAnyStepKeepsTheOldFile) {
  struct Case {
    const char* step;
    int error;
    const char* message;
  };
  const Case cases[] = {
      {"open", EACCES, "Permission denied"},
      {"write", ENOSPC, "No space left on device"},
      {"fsync", EIO, "Input/output error"},
      {"close", EIO, "Input/output error"},
      {"rename", EXDEV, "cross-device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // A new folder for each case keeps one case's leftovers out of the next one's name list.
    TempFolder dir;
    auto target = dir / "X_Save.txt";
    WriteWhole(target, kOld);

    FileOps ops = PosixFileOps();
    const std::string step = c.step;
    const int error = c.error;
    // Fails in the way a POSIX call does, with -1 and errno. The code is captured by value, since
    // each replaced operation keeps its own copy of this lambda.
    auto fail = [error] {
      errno = error;
      return -1;
    };
    if (step == "open") ops.open = [fail](const char*, int, mode_t) { return fail(); };
    // Half the bytes reach the temporary before the disk is "full".
    bool wroteSome = false;
    // The first call writes 750 of the 1500 bytes and the next one fails, so there is a partly
    // filled temporary to remove. The flag is captured by reference and must live until the write
    // below is over.
    if (step == "write")
      ops.write = [&, fail](int fd, const void* data, size_t size) -> ssize_t {
        if (wroteSome) return fail();
        wroteSome = true;
        return ::write(fd, data, size / 2);
      };
    // This fails from the first sync on, which is the file's own, so the rename is never reached.
    if (step == "fsync") ops.fsync = [fail](int) { return fail(); };
    // close really closes, then reports a deferred error, as NFS may.
    if (step == "close") ops.close = [fail](int fd) { ::close(fd); return fail(); };
    if (step == "rename") ops.rename = [fail](const char*, const char*) { return fail(); };

    auto result = WriteFileAtomic(target, kNew, ops);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find(c.message), std::string::npos) << result.Error();
    EXPECT_NE(result.Error().find("X_Save.txt"), std::string::npos) << result.Error();
    // The code must be that of the failed step, whatever calls the cleanup makes after it.
    EXPECT_EQ(result.Code().value(), c.error);
    EXPECT_EQ(ReadWhole(target), kOld);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"X_Save.txt"});
  }
}

TEST(AtomicFile, FolderSyncFailureIsReportedWithTheNewFileInPlace) {
  TempFolder dir;
  auto target = dir / "X_Save.txt";
  WriteWhole(target, kOld);
  FileOps ops = PosixFileOps();
  int syncs = 0;
  // Lets the file's sync through and fails only the folder's. By then the rename is done, so the
  // old content can't be brought back and the error has to say that the file was replaced.
  ops.fsync = [&](int fd) {
    if (++syncs == 2) {  // the first sync is the file's, the second the folder's
      errno = EIO;
      return -1;
    }
    return ::fsync(fd);
  };
  auto result = WriteFileAtomic(target, kNew, ops);
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Error().find("was replaced, but its folder could not be synced"), std::string::npos)
      << result.Error();
  EXPECT_EQ(ReadWhole(target), kNew);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"X_Save.txt"});
}

// Uses the real system calls, so these errors come from the file system itself.
TEST(AtomicFile, RealFailuresAreReportedNotThrown) {
  TempFolder dir;
  WriteWhole(dir / "plain", "x");
  // A parent that is a regular file: fails even for root.
  auto underFile = WriteFileAtomic(dir / "plain" / "X_Save.txt", kNew);
  EXPECT_FALSE(underFile.Ok());
  EXPECT_EQ(underFile.Code(), std::errc::not_a_directory) << underFile.Error();
  EXPECT_EQ(ReadWhole(dir / "plain"), "x");

  // A folder where the file should be: the rename fails and the temporary goes.
  std::filesystem::create_directory(dir / "X_Save.txt");
  auto overFolder = WriteFileAtomic(dir / "X_Save.txt", kNew);
  EXPECT_FALSE(overFolder.Ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "X_Save.txt"));
  // Names are compared in order, with uppercase X before lowercase p.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"X_Save.txt", "plain"}));

  EXPECT_FALSE(WriteFileAtomic(dir / "missing" / "X_Save.txt", kNew).Ok());
}

// A caller may treat a missing file as a first start, but not one that exists and can't be read.
// IsNotFound keeps the two apart.
TEST(AtomicFile, ReadFileTellsMissingFromBroken) {
  TempFolder dir;
  auto missing = ReadFile(dir / "none.txt");
  EXPECT_FALSE(missing.Ok());
  EXPECT_TRUE(missing.IsNotFound());

  auto folder = ReadFile(dir.Path());
  EXPECT_FALSE(folder.Ok());
  EXPECT_FALSE(folder.IsNotFound());
  EXPECT_NE(folder.Error().find("not a regular file"), std::string::npos);

  // The explicit length keeps the zero bytes. Without it the string would end at the first one and
  // be empty.
  const std::string binary("\x00\x01\xFF\x0B\x00", 5);
  WriteWhole(dir / "bin", binary);
  auto bin = ReadFile(dir / "bin");
  ASSERT_TRUE(bin.Ok()) << bin.Error();
  EXPECT_EQ(bin.Value(), binary);

  WriteWhole(dir / "empty", "");
  auto empty = ReadFile(dir / "empty");
  ASSERT_TRUE(empty.Ok());
  EXPECT_EQ(empty.Value(), "");

  std::string big(300000, '\0');
  // Since 31 is odd, the pattern passes through all 256 byte values before it repeats, so changed
  // or dropped bytes show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31);
  ASSERT_TRUE(WriteFileAtomic(dir / "big", big).Ok());
  EXPECT_EQ(ReadFile(dir / "big").Value(), big);
}

// The suffix is appended to the full name, so X_Save.txt becomes X_Save.txt.corrupt. Only the
// latest bad copy is kept.
TEST(AtomicFile, QuarantineMovesTheFileAsideReplacingAnOlderCopy) {
  TempFolder dir;
  auto save = dir / "X_Save.txt";
  WriteWhole(save, "first bad");
  ASSERT_TRUE(QuarantineFile(save, ".corrupt").Ok());
  EXPECT_FALSE(std::filesystem::exists(save));
  EXPECT_EQ(ReadWhole(dir / "X_Save.txt.corrupt"), "first bad");

  WriteWhole(save, "second bad");
  ASSERT_TRUE(QuarantineFile(save, ".corrupt").Ok());
  EXPECT_EQ(ReadWhole(dir / "X_Save.txt.corrupt"), "second bad");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"X_Save.txt.corrupt"});

  auto gone = QuarantineFile(save, ".corrupt");
  EXPECT_FALSE(gone.Ok());
  EXPECT_TRUE(gone.IsNotFound());
  WriteWhole(save, "x");
  // With an empty suffix the source and the destination would be the same path, so the call is
  // refused and the file stays.
  EXPECT_FALSE(QuarantineFile(save, "").Ok());
  EXPECT_EQ(ReadWhole(save), "x");
}

}  // namespace
}  // namespace tv
