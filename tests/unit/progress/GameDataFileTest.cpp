#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "unit/platform/system/TempDirectory.h"
#include "progress/GameDataCodec.h"
#include "progress/GameDataFile.h"

namespace tether {
namespace {

// A record whose every value follows from `serial`, so that a torn or mixed file cannot pass for one.
GameData Numbered(std::int32_t serial) {
  GameData data;
  data.setCoins(serial);
  data.setHighScore(serial * 3 + 1);
  data.setSelectedWeapon(serial % 6);
  data.setShield(serial % 2 == 1);
  std::vector<bool> levels(32, false);
  levels[static_cast<std::size_t>(serial % 32)] = true;
  data.setLevels(levels);
  data.setPlayers(std::vector<bool>{true});
  data.setCollectedItems(std::vector<bool>(static_cast<std::size_t>(serial % 40), true));
  return data;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(GameDataFile, SavesAndLoadsInTheGivenDirectory) {
  TempDirectory dir;
  GameDataFile file(dir.path / "new");  // a data directory that does not exist yet
  EXPECT_FALSE(file.Exists());
  EXPECT_FALSE(file.Load().has_value());
  ASSERT_TRUE(file.Save(Numbered(5)));
  EXPECT_EQ(file.Path(), dir.path / "new" / "GameData.dat");
  EXPECT_TRUE(file.Exists());
  EXPECT_EQ(file.Load(), Numbered(5));
  ASSERT_TRUE(file.Save(Numbered(6)));
  EXPECT_EQ(GameDataFile(dir.path / "new").Load(), Numbered(6));
}

TEST(GameDataFile, UnreadableFilesDoNotLoad) {
  auto valid = EncodeGameData(Numbered(1));
  std::string truncated(valid.begin(), valid.begin() + 40);
  for (const std::string& contents : {std::string(), truncated, std::string("not a save file")}) {
    TempDirectory dir;
    WriteText(dir.path / "GameData.dat", contents);
    GameDataFile file(dir.path);
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.Load().has_value());
  }
  TempDirectory dir;
  std::filesystem::create_directory(dir.path / "GameData.dat");
  EXPECT_FALSE(GameDataFile(dir.path).Load().has_value());
}

TEST(GameDataFile, PreserveUnreadableKeepsOnlyBrokenFiles) {
  TempDirectory dir;
  GameDataFile file(dir.path);
  auto bad = dir.path / "GameData.dat.bad";

  file.PreserveUnreadable();  // nothing there: nothing to do
  EXPECT_FALSE(std::filesystem::exists(bad));

  ASSERT_TRUE(file.Save(Numbered(2)));
  file.PreserveUnreadable();  // a readable file stays where it is
  EXPECT_EQ(file.Load(), Numbered(2));
  EXPECT_FALSE(std::filesystem::exists(bad));

  // Each damaged file gets the next free number: an older kept copy is never replaced.
  auto text = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  WriteText(file.Path(), "older damage");
  EXPECT_EQ(file.PreserveUnreadable(), bad);
  WriteText(file.Path(), "newer damage");
  EXPECT_EQ(file.PreserveUnreadable(), dir.path / "GameData.dat.bad.1");
  std::filesystem::create_directory(file.Path());  // not even a file
  EXPECT_EQ(file.PreserveUnreadable(), dir.path / "GameData.dat.bad.2");
  EXPECT_FALSE(file.Exists());
  EXPECT_EQ(text(bad), "older damage");
  EXPECT_EQ(text(dir.path / "GameData.dat.bad.1"), "newer damage");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "GameData.dat.bad.2"));

  ASSERT_TRUE(file.Save(Numbered(3)));
  EXPECT_EQ(file.Load(), Numbered(3));
}

// The child saves numbered records as fast as it can and reports each finished save through a pipe.
[[noreturn]] void SaveForever(const std::filesystem::path& directory, std::int32_t firstSerial,
                              int reportFd) {
  GameDataFile file(directory);
  for (std::int32_t serial = firstSerial; serial < firstSerial + 100000; ++serial) {
    if (!file.Save(Numbered(serial))) _exit(2);
    if (::write(reportFd, &serial, sizeof serial) != static_cast<ssize_t>(sizeof serial)) _exit(3);
  }
  _exit(0);
}

TEST(GameDataFile, KillingTheWriterAtAnyMomentLeavesALoadableFile) {
  TempDirectory dir;
  GameDataFile file(dir.path);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
  std::int32_t lastReported = -1;
  for (int round = 0; round < 200; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::int32_t firstSerial = round * 100000;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveForever(dir.path, firstSerial, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::int32_t serial = 0;
    // Every fourth round lets one save finish first, so that later kills replace a file even where
    // flushing to disk is slower than the longest delay.
    if (round % 4 == 0 && ::read(pipeFds[0], &serial, sizeof serial) == static_cast<ssize_t>(sizeof serial))
      lastReported = serial;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    while (::read(pipeFds[0], &serial, sizeof serial) == static_cast<ssize_t>(sizeof serial))
      lastReported = serial;
    ::close(pipeFds[0]);

    if (lastReported < 0 && !file.Exists()) continue;  // killed before the first save finished
    auto loaded = file.Load();
    ASSERT_TRUE(loaded.has_value()) << "round " << round;
    // The file holds the last reported save or one that finished after it, never anything older.
    std::int32_t found = loaded->getCoins();
    EXPECT_EQ(*loaded, Numbered(found)) << "round " << round;
    EXPECT_GE(found, lastReported) << "round " << round;
    EXPECT_LE(found, lastReported < firstSerial ? firstSerial : lastReported + 1) << "round " << round;
  }
  EXPECT_GE(lastReported, 0) << "no save ever finished";
  // The next save clears the temporaries that the killed writers left.
  ASSERT_TRUE(file.Save(Numbered(1)));
  auto entries = std::distance(std::filesystem::directory_iterator(dir.path), {});
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace tether
