/*
 * Checks that a vehicle record survives its trip to disk: the bytes written, the reading back, the
 * paths a record may use, and what happens when a file is damaged or a write fails.
 * FixtureRecord() is the common starting point, and the byte fixtures are the outside reference,
 * so writer and reader are each held to fixed files and not just to each other. Tests that touch
 * the disk work in a TempDir and call WriteVehicleSaveFile and LoadVehicleSaveFile; the rest stay
 * in memory. Quiet Log objects collect the messages a test wants to look for.
 */
#include "game/data/VehicleSaveFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/io/BinaryStringRecord.h"
#include "support/TempDir.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so a test that depends on the
// content has to rule out emptiness itself.
std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes by length, so NUL bytes inside the data are kept. The stream closes on return, which puts
// the bytes in the file before the next call reads it.
void WriteWhole(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The record the fixture full_record.bin was typed from (see fixtures/make_fixtures.py).
VehicleData FixtureRecord() {
  VehicleData d;
  d.recordName = "Fixture";
  d.DataFilesCreated = true;
  d.VehicleName = "Café Über 車";
  d.price = 350;
  d.TopSpeed = 241;
  d.Class = VehicleClass::B;
  d.Breakes = Breaking::ESP;
  d.CompanyName = "Hale & Orrin";
  d.MaxTorque = "410";
  d.transmissionType = Transmission::Manual;
  d.Mileage = "12.5";
  d.SpeedValue = 0.8889498f;
  d.AccelerationValue = 55.5f;
  d.HandlingValue = 100.0f;
  d.BodyColor = BodyColorValue::Green;
  d.RimColor = BodyColorValue::Blue;
  d.hasVinyls = true;
  d.hasSpoilers = true;
  d.SelectedWheel.instanceID = 3;
  d.SpoilerIsApplied = true;
  d.isUnlocked = true;
  d.SavedColor_index = 4;
  d.SavedRimColor_index = 8;
  d.SavedVinyl_index = 1;
  d.SavedSpoiler_index = 2;
  d.SavedRim_index = 2;
  d.SavedTire_index = 3;
  d.SavedTireWidth_index = 2;
  d.SpeedLevel = 3;
  d.AccelerationLevel = 2;
  d.HandlingLevel = 5;
  return d;
}

// Every saved field, compared through the same list the file uses.
void ExpectSameFields(const VehicleData& a, const VehicleData& b) {
  OrderedJson ja = VehicleDataToJson(a), jb = VehicleDataToJson(b);
  // The wheel reference is left out of the comparison on both sides, so a reader that loses its
  // instanceID still passes here; only the tests comparing written bytes take it into account.
  ja.erase("SelectedWheel");
  jb.erase("SelectedWheel");
  EXPECT_EQ(ja.dump(), jb.dump());
}

const std::string kFixtures = TV_DATA_FIXTURES;

TEST(VehicleSaveFile, WritesExactlyTheHandMadeFixture) {
  auto bytes = SerializeVehicleData(FixtureRecord());
  ASSERT_TRUE(bytes) << bytes.Error();
  std::string expected = ReadWhole(kFixtures + "/full_record.bin");
  // A missing fixture reads as empty, and indexing bytes 22 and 23 below would then run past the
  // end.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(bytes.Value(), expected);
  // Over 127 bytes of JSON: the length takes two 7-bit groups.
  EXPECT_EQ(uint8_t(expected[22]) & 0x80, 0x80);
  // A set high bit means another group follows. The second group has it clear, so the length ends
  // at byte 23 and the JSON begins at byte 24.
  EXPECT_EQ(uint8_t(expected[23]) & 0x80, 0);
}

// The save writes its line directly; it must stay the line the JSON object of the record dumps to,
// escapes, non-ASCII text, long strings and non-finite floats included.
TEST(VehicleSaveFile, DirectLineMatchesTheDumpedObject) {
  // Each case puts its text into two string fields, once single and once doubled, and its number
  // into a float field. The expected bytes come from the slower route: build the JSON object, dump
  // it, wrap it in the container.
  struct Case {
    const char* what;
    std::string text;
    float number;
  };
  const Case cases[] = {
      {"plain", "Sable GT", 66.5f},
      {"quotes and backslash", "say \"hi\" \\ back/slash", 0.1f},
      {"control characters", std::string("tab\tnew\nbell\x07nul") + '\0' + "end\x1f", -0.0f},
      {"non-ASCII", "Café Über 車 🚗", 3.4028235e38f},
      {"long", std::string(300, 'x'), 1e-45f},
      {"not a number", "", std::numeric_limits<float>::quiet_NaN()},
      {"infinite", "inf", -std::numeric_limits<float>::infinity()},
  };
  for (const Case& c : cases) {
    VehicleData d = FixtureRecord();
    d.VehicleName = c.text;
    d.CompanyName = c.text + c.text;
    d.SpeedValue = c.number;
    // The lowest int, written as a subtraction because 2147483648 does not fit an int before the
    // minus sign is applied.
    d.price = -2147483647 - 1;
    d.SelectedWheel.instanceID = -7;
    auto direct = SerializeVehicleData(d);
    ASSERT_TRUE(direct) << c.what << ": " << direct.Error();
    auto line = DumpJsonLine(VehicleDataToJson(d));
    ASSERT_TRUE(line) << c.what;
    EXPECT_EQ(direct.Value(), WriteBinaryStringRecord(line.Value()).Value()) << c.what;
  }
  VehicleData bad = FixtureRecord();
  bad.VehicleName = "broken \xC3";  // a cut UTF-8 sequence
  // Both routes have to refuse the text; if just one did, the direct writer could save a record
  // the JSON object cannot express.
  EXPECT_FALSE(SerializeVehicleData(bad));
  EXPECT_FALSE(DumpJsonLine(VehicleDataToJson(bad)));
}

TEST(VehicleSaveFile, ReadsTheFixtureIntoEveryField) {
  VehicleData d;
  ASSERT_TRUE(ReadVehicleDataBytes(ReadWhole(kFixtures + "/full_record.bin"), d, "fixture", nullptr));
  ExpectSameFields(d, FixtureRecord());
  EXPECT_EQ(d.VehicleName, "Café Über 車");
  EXPECT_EQ(d.SpeedValue, 0.8889498f);
}

TEST(VehicleSaveFile, PartialFileChangesOnlyItsMembers) {
  VehicleData d = FixtureRecord();
  ASSERT_TRUE(ReadVehicleDataBytes(ReadWhole(kFixtures + "/partial.bin"), d, "partial", nullptr));
  VehicleData expected = FixtureRecord();
  // Starting from a full record, not a default one, shows that members absent from the file keep
  // their old values instead of being reset.
  expected.price = 77;
  expected.SavedRim_index = 5;
  expected.vinylIsApplied = true;
  ExpectSameFields(d, expected);
}

TEST(VehicleSaveFile, WrongTypedMemberIsSkippedWithAWarningAndTheRestApplies) {
  Log log;
  log.SetEcho(false, false);
  VehicleData d;
  d.price = 9;
  auto json = ParseJson(R"({"price":"lots","TopSpeed":200})");
  ASSERT_TRUE(json);
  ApplyVehicleJson(json.Value(), d, "wrong", &log);
  EXPECT_EQ(d.price, 9);
  EXPECT_EQ(d.TopSpeed, 200);
  EXPECT_TRUE(log.Contains("price"));
}

TEST(VehicleSaveFile, RefusesRecordNamesThatLeaveTheSaveFolder) {
  // A record name is a single path component, so a slash is refused, and so is ".." anywhere, even
  // in "x..y". The save folder may be nested, as "Saves/Slot1" shows below, but may not be
  // absolute or climb.
  for (const char* bad : {"", "a/b", "..", "../x", "x..y", "/abs"}) {
    EXPECT_FALSE(IsSafeRecordName(bad)) << bad;
    EXPECT_FALSE(MakeSaveFilePaths("/data", "VehicleData", bad)) << bad;
  }
  for (const char* bad : {"", "../escape", "a/../../b", "/abs", ".."})
    EXPECT_FALSE(MakeSaveFilePaths("/data", bad, "Coupe_Sable")) << "save folder " << bad;
  EXPECT_TRUE(MakeSaveFilePaths("/data", "Saves/Slot1", "Coupe_Sable"));
  auto p = MakeSaveFilePaths("/data", "VehicleData", "Coupe_Sable");
  ASSERT_TRUE(p);
  EXPECT_EQ(p.Value().saveFolder.string(), "/data/VehicleData");
  EXPECT_EQ(p.Value().recordFolder.string(), "/data/VehicleData/Coupe_Sable");
  EXPECT_EQ(p.Value().file.string(), "/data/VehicleData/Coupe_Sable/Coupe_Sable_Save.txt");
}

TEST(VehicleSaveFile, DamagedFilesAreQuarantinedAndTheRecordKept) {
  std::string good = ReadWhole(kFixtures + "/full_record.bin");
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string badJson = good;
  badJson[24] = '#';  // the JSON text's opening brace
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"no end record", good.substr(0, good.size() - 1)},
      {"not JSON", badJson},
      {"empty", ""},
      {"plain JSON without the container", R"({"price":1})"},
      // Well formed, but no record is this large: moved aside without being parsed.
      {"larger than a save file", WriteBinaryStringRecord(R"({"price":1,"VehicleName":")" + std::string(70000, 'x') + "\"}").Value()},
  };
  // Each kind of damage must end the same way: the file moves to Car_Save.txt.corrupt with its
  // bytes unchanged, the original name is free for a new save, and the price of 42 set beforehand
  // shows that nothing was half applied.
  for (const Case& c : cases) {
    test::TempDir dir;
    fs::path file = dir.path / "Car_Save.txt";
    WriteWhole(file, c.bytes);
    Log log;
    log.SetEcho(false, false);
    VehicleData d;
    d.price = 42;
    EXPECT_EQ(LoadVehicleSaveFile(file, d, log), LoadResult::Quarantined) << c.what;
    EXPECT_EQ(d.price, 42) << c.what;
    EXPECT_FALSE(fs::exists(file)) << c.what;
    EXPECT_EQ(ReadWhole(file.string() + ".corrupt"), c.bytes) << c.what;
    EXPECT_TRUE(log.Contains("damaged")) << c.what;
  }
}

TEST(VehicleSaveFile, MissingFileIsNotAnError) {
  test::TempDir dir;
  Log log;
  log.SetEcho(false, false);
  VehicleData d;
  // Absence is told apart from an existing file of zero bytes, which counts as damaged.
  EXPECT_EQ(LoadVehicleSaveFile(dir.path / "None_Save.txt", d, log), LoadResult::NoFile);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(VehicleSaveFile, AFailedWriteLeavesThePreviousSave) {
  test::TempDir dir;
  fs::path file = dir.path / "Car_Save.txt";
  VehicleData before = FixtureRecord();
  ASSERT_TRUE(WriteVehicleSaveFile(file, before));
  std::string saved = ReadWhole(file);

  VehicleData after = before;
  after.price = 1;
  // A disk that fills up half-way through the write, then one whose rename fails.
  FileOps fullDisk = PosixFileOps();
  // Takes 8 bytes per call and fails once 8 or fewer remain: 20 bytes would go as 8, 8, then an
  // error. A writer that carries on after short writes therefore fails with most of its data
  // already on disk.
  fullDisk.write = [](int fd, const void* data, size_t size) -> ssize_t {
    if (size > 8) return ::write(fd, data, 8);
    errno = ENOSPC;
    return -1;
  };
  FileOps badRename = PosixFileOps();
  // Here the new content has been written in full, and only the last step, putting it in place of
  // the old save, fails.
  badRename.rename = [](const char*, const char*) {
    errno = EIO;
    return -1;
  };
  for (const FileOps* ops : {&fullDisk, &badRename}) {
    EXPECT_FALSE(WriteVehicleSaveFile(file, after, *ops));
    EXPECT_EQ(ReadWhole(file), saved);
  }
  // No temporary is left behind either.
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

// A process killed at any moment of saving leaves a file that reads as one of the two records.
TEST(VehicleSaveFile, KillDuringSavingLeavesAWholeSave) {
  test::TempDir dir;
  fs::path file = dir.path / "Car_Save.txt";
  VehicleData a = FixtureRecord(), b = FixtureRecord();
  b.price = 999;
  // The two records differ greatly in length, so a file mixing them would not pass as either.
  b.VehicleName = std::string(300, 'b');
  ASSERT_TRUE(WriteVehicleSaveFile(file, a));
  for (int round = 0; round < 4; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot return into the test runner; SIGKILL ends
      // it without any cleanup. Because a save exists before the fork, even a kill before the
      // first write leaves something to load.
      for (int i = 0;; ++i) WriteVehicleSaveFile(file, i % 2 ? a : b);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(15 + 7 * round));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone, so no write can still be under way while the file is
    // read.
    waitpid(child, &status, 0);
    Log log;
    log.SetEcho(false, false);
    VehicleData read;
    ASSERT_EQ(LoadVehicleSaveFile(file, read, log), LoadResult::Loaded) << "round " << round;
    EXPECT_TRUE(read.price == a.price || read.price == b.price);
    EXPECT_EQ(read.VehicleName, read.price == b.price ? b.VehicleName : a.VehicleName);
  }
}

}  // namespace
}  // namespace tv
