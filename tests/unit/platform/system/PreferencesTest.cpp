#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "unit/platform/system/TempDirectory.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Preferences.h"

namespace tether {
namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(Preferences, ValuesSurviveReopening) {
  TempDirectory dir;
  {
    Preferences prefs(dir.path);
    EXPECT_FALSE(prefs.HasKey("levelAt"));
    EXPECT_EQ(prefs.GetInt("levelAt", 1), 1);
    prefs.SetInt("levelAt", 10);
    prefs.SetInt("levelAt", 15);
    prefs.SetInt("low", -2147483647 - 1);
    prefs.SetInt("high", 2147483647);
  }
  Preferences reopened(dir.path);
  EXPECT_EQ(reopened.GetInt("levelAt"), 15);
  EXPECT_EQ(reopened.GetInt("low"), -2147483647 - 1);
  EXPECT_EQ(reopened.GetInt("high"), 2147483647);
  EXPECT_EQ(reopened.All().size(), 3u);

  reopened.DeleteAll();
  EXPECT_TRUE(reopened.All().empty());
  EXPECT_TRUE(Preferences(dir.path).All().empty());
}

TEST(Preferences, DamagedFilesReadAsAnEmptyStore) {
  const char* damaged[] = {
      "", "{\"levelAt\": 5", "[1, 2]", "\"levelAt\"", "{\"levelAt\": 5}{", "\x01\x02\xFF"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TempDirectory dir;
    WriteText(dir.path / Preferences::kFileName, text);
    Preferences prefs(dir.path);
    EXPECT_TRUE(prefs.All().empty());
    prefs.SetInt("levelAt", 3);  // writing replaces the damaged file
    EXPECT_EQ(Preferences(dir.path).GetInt("levelAt"), 3);
  }
}

TEST(Preferences, OnlyThirtyTwoBitIntegersAreKept) {
  TempDirectory dir;
  WriteText(
      dir.path / Preferences::kFileName,
      R"({"ok": 7, "negative": -3, "big": 2147483648, "small": -2147483649, "huge": 18446744073709551615,
                  "fraction": 1.5, "whole float": 2.0, "text": "4", "flag": true, "list": [1], "none": null})");
  Preferences prefs(dir.path);
  std::map<std::string, int> expected = {{"ok", 7}, {"negative", -3}};
  EXPECT_EQ(prefs.All(), expected);
}

TEST(Preferences, UnwritableDirectoryKeepsValuesInMemory) {
  TempDirectory dir;
  std::filesystem::path file = dir.path / "not a directory";
  WriteText(file, "x");
  Preferences prefs(file);
  prefs.SetInt("levelAt", 4);
  EXPECT_EQ(prefs.GetInt("levelAt"), 4);
}

}  // namespace
}  // namespace tether
