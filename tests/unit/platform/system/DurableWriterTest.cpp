// The writer thread that takes saves off the frame: the newest state wins, reads see what is about
// to be written, failures reach the log, and a save made during a frame is on disk once the world
// lets go of it or the app loses the focus.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/system/DurableWriter.h"
#include "progress/GameController.h"
#include "progress/GameDataCodec.h"
#include "progress/GameDataFile.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Stands in for the disk: records what it is asked to write, and can hold the first write until
// released, so that later hand-overs find one in flight.
struct FakeDisk {
  std::mutex mutex;
  std::condition_variable changed;
  bool holdFirst = false;
  bool firstStarted = false;
  bool released = false;
  bool fail = false;
  std::vector<std::pair<std::string, std::string>> written;  // file name, contents

  bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::unique_lock lock(mutex);
    if (holdFirst && !firstStarted) {
      firstStarted = true;
      changed.notify_all();
      changed.wait(lock, [this] { return released; });
    }
    written.emplace_back(path.filename().string(), std::string(bytes.begin(), bytes.end()));
    return !fail;
  }
  void WaitForFirst() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return firstStarted; });
  }
  void Release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

TEST(DurableWriter, TheLastOfSeveralQuickSavesWinsAndReadsSeeIt) {
  FakeDisk disk;
  disk.holdFirst = true;
  DurableWriter writer([&](const auto& path, auto bytes) { return disk.Write(path, bytes); });
  const std::filesystem::path save = "/data/GameData.dat", prefs = "/data/prefs.json";

  writer.Submit(save, Bytes("level 1"), "");
  disk.WaitForFirst();  // "level 1" is being written
  EXPECT_EQ(writer.Pending(save), Bytes("level 1")) << "a write in flight is what the file is about to hold";
  writer.Submit(save, Bytes("level 2"), "");
  writer.Submit(prefs, Bytes("{}"), "");
  writer.Submit("/data/./GameData.dat", Bytes("level 3"), "");  // the same file by another spelling
  EXPECT_EQ(writer.Pending(save), Bytes("level 3"));
  const FileRead read = writer.ReadLatest(save, 1024);
  ASSERT_TRUE(read.bytes.has_value());
  EXPECT_EQ(*read.bytes, Bytes("level 3"));
  EXPECT_EQ(writer.ReadLatest(save, 3).failure, ReadFailure::TooLarge) << "the caller's limit holds";

  disk.Release();
  writer.Flush();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"GameData.dat", "level 1"}, {"GameData.dat", "level 3"}, {"prefs.json", "{}"}};
  EXPECT_EQ(disk.written, expected) << "level 2 was superseded before it was written, and never lands after 3";
  EXPECT_FALSE(writer.Pending(save).has_value());
  EXPECT_EQ(writer.writesEnded(), 3u);
}

TEST(DurableWriter, FailuresAreLoggedOnceByTheThreadThatFlushes) {
  FakeDisk disk;
  disk.fail = true;
  DurableWriter writer([&](const auto& path, auto bytes) { return disk.Write(path, bytes); });
  Log::SetEcho(false);
  const std::size_t before = Log::Lines().size();
  writer.Submit("/data/GameData.dat", Bytes("x"), "cannot save progress to /data/GameData.dat");
  writer.Flush();
  ASSERT_EQ(Log::Lines().size(), before + 1);
  EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
  EXPECT_EQ(Log::Lines().back().text, "cannot save progress to /data/GameData.dat");
  writer.Flush();
  writer.ReportFailures();
  EXPECT_EQ(Log::Lines().size(), before + 1) << "a failure is reported once";
  EXPECT_FALSE(writer.Pending("/data/GameData.dat").has_value()) << "a failed write is not pending forever";

  // A stopped writer starts again for the next save.
  disk.fail = false;
  writer.Shutdown();
  writer.Submit("/data/GameData.dat", Bytes("y"), "");
  writer.Flush();
  EXPECT_EQ(disk.written.back().second, "y");
}

std::optional<GameData> OnDisk(const std::filesystem::path& dir) {
  const FileRead read = ReadRegularFile(dir / GameDataFile::kFileName);
  if (!read.bytes) return std::nullopt;
  return DecodeGameData(*read.bytes);
}

TEST(DurableWriter, ASaveMadeDuringAFrameIsOnDiskWhenTheWorldEndsOrLosesTheFocus) {
  for (const bool focusLost : {false, true}) {
    SCOPED_TRACE(focusLost ? "focus lost" : "world torn down");
    Log::SetEcho(false);
    TempDirectory dir;
    const std::filesystem::path data = dir.path / "first start";  // made by the writer
    {
      World world(WorldSetup{nullptr, data.string()});
      GameController* gc = world.Spawn("GameController")->AddComponent<GameController>();
      world.afterInput = [&] {
        gc->coins = 77;
        gc->highScore = 640;
        gc->Save();
        // The same frame (or the next scene's holder) reads back what it saved.
        const auto seen = GameDataFile(data).Load();
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->getCoins(), 77);
      };
      world.RunFrame(1.0 / 60);
      world.afterInput = nullptr;
      if (focusLost) {
        world.SetApplicationFocus(false);
        EXPECT_FALSE(DurableWriter::Shared().Pending(data / GameDataFile::kFileName).has_value());
        const auto stored = OnDisk(data);
        ASSERT_TRUE(stored.has_value()) << "the save is on disk before the app goes to the background";
        EXPECT_EQ(stored->getCoins(), 77);
        gc->coins = 78;
        gc->Save();  // and the world's end writes the rest
      }
    }
    const auto stored = OnDisk(data);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->getCoins(), focusLost ? 78 : 77);
    EXPECT_EQ(stored->getHighScore(), 640);
  }
}

}  // namespace
}  // namespace tether
