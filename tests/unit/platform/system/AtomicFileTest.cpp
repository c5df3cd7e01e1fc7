/*
 * Exercises whole-file replacement and reading on real files, each test in a temporary directory
 * of its own. Most tests write, read the contents back and then list the directory, because a
 * leftover temporary shows only in the listing. Failures are provoked through the file system
 * itself, with a missing parent or a directory in the target's place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "unit/platform/system/TempDirectory.h"
#include "platform/system/AtomicFile.h"

namespace tether {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Sorted because a directory iterator gives no particular order, while the tests compare whole
// lists.
std::vector<std::string> Entries(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, ReplacesContentsAndLeavesNoTemporaryBehind) {
  TempDirectory dir;
  auto path = dir.path / "save.dat";
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("a much longer first version")));
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("short")));
  EXPECT_EQ(ReadWholeFile(path), Bytes("short"));
  // Writing nothing leaves an empty file, which reads back as an empty vector and not as a failed
  // read.
  ASSERT_TRUE(WriteFileAtomically(path, {}));
  EXPECT_EQ(ReadWholeFile(path), std::vector<std::uint8_t>{});
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"save.dat"});
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndCleansUp) {
  TempDirectory dir;
  // The missing parent directory is not created; the write just fails.
  EXPECT_FALSE(WriteFileAtomically(dir.path / "missing" / "save.dat", Bytes("x")));

  // The target is a non-empty directory, so the rename fails after the temporary was written.
  std::filesystem::create_directories(dir.path / "busy" / "inside");
  EXPECT_FALSE(WriteFileAtomically(dir.path / "busy", Bytes("x")));
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"busy"});
}

TEST(AtomicFile, ReplacingAFileOfPiecesWritesThemInTurnAndFailsCleanly) {
  TempDirectory dir;
  const auto path = dir.path / "made.again";
  const std::vector<std::uint8_t> head = Bytes("head "), tail = Bytes("and tail");
  const std::uint16_t word = 0x4241;  // "AB" on a little-endian machine
  // The low byte 0x41 comes first, giving "AB". The empty piece adds nothing and does not end the
  // list.
  ASSERT_TRUE(ReplaceFile(path, {head, BytesOf(&word), {}, tail}));
  EXPECT_EQ(ReadWholeFile(path), Bytes("head ABand tail"));
  ASSERT_TRUE(ReplaceFile(path, {tail}));
  EXPECT_EQ(ReadWholeFile(path), tail);
  EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"made.again"});

  std::filesystem::create_directories(dir.path / "busy" / "inside");
  EXPECT_FALSE(ReplaceFile(dir.path / "busy", {head}));
  EXPECT_FALSE(ReplaceFile(dir.path / "missing" / "file", {head}));
  auto expected = std::vector<std::string>{"busy", "made.again"};
  EXPECT_EQ(Entries(dir.path), expected);
}

TEST(AtomicFile, WritingRemovesOnlyTemporariesOfEndedWriters) {
  TempDirectory dir;
  auto path = dir.path / "save.dat";
  // Process ids above the kernel's limit (at most 2^22) never run; this process and pid 1 do.
  const std::string ended = "save.dat.tmp.9999999.0", running = "save.dat.tmp.1.0";
  // Names end in a process id and a further number. This process's own temporary must survive, as
  // another write of it could be in progress, and so must one for another target although its
  // writer has ended.
  const std::string own = "save.dat.tmp." + std::to_string(::getpid()) + ".77",
                    other = "other.dat.tmp.9999999.0";
  for (const auto& name : {ended, running, own, other}) std::ofstream(dir.path / name) << "partial";
  ASSERT_TRUE(WriteFileAtomically(path, Bytes("x")));
  auto expected = std::vector<std::string>{other, "save.dat", running, own};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(dir.path), expected);
}

TEST(AtomicFile, ReadRefusesWhatIsNotASmallRegularFile) {
  TempDirectory dir;
  EXPECT_FALSE(ReadWholeFile(dir.path / "absent").has_value());
  EXPECT_FALSE(ReadWholeFile(dir.path).has_value());
  ASSERT_TRUE(WriteFileAtomically(dir.path / "ten", Bytes("0123456789")));
  // The limit is inclusive: ten bytes pass a limit of 10 and are refused at 9, not cut short.
  EXPECT_EQ(ReadWholeFile(dir.path / "ten", 10), Bytes("0123456789"));
  EXPECT_FALSE(ReadWholeFile(dir.path / "ten", 9).has_value());
}

}  // namespace
}  // namespace tether
