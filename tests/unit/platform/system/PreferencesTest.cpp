/*
 * Exercises the integer preference store against real files in a temporary directory: what
 * survives reopening, what becomes of a file that does not parse, and which JSON values are
 * accepted. A test plants file contents with WriteText, opens a Preferences on the directory and
 * compares what it reads. Saves pass through the shared DurableWriter, so WriteText flushes it
 * before touching a file. Opening a second store on the same directory is how the tests show that
 * a change left the first store's memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "unit/platform/system/TempDirectory.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DurableWriter.h"
#include "platform/system/Preferences.h"

namespace tether {
namespace {

// Another program changes the file: whatever the game handed to its writer has landed first.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  DurableWriter::Shared().Flush();
  // The temporary stream truncates any old contents and closes at the end of this statement, so
  // the text is in place before a store opens the file.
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
    // Written as a subtraction because the literal 2147483648 does not fit an int before the minus
    // sign is applied.
    prefs.SetInt("low", -2147483647 - 1);
    prefs.SetInt("high", 2147483647);
  }
  Preferences reopened(dir.path);
  EXPECT_EQ(reopened.GetInt("levelAt"), 15);
  EXPECT_EQ(reopened.GetInt("low"), -2147483647 - 1);
  EXPECT_EQ(reopened.GetInt("high"), 2147483647);
  // Three keys from four writes: the second levelAt replaced the first.
  EXPECT_EQ(reopened.All().size(), 3u);

  reopened.DeleteAll();
  EXPECT_TRUE(reopened.All().empty());
  EXPECT_TRUE(Preferences(dir.path).All().empty());
}

TEST(Preferences, DamagedFilesReadAsAnEmptyStore) {
  // Some rows are valid JSON with the wrong root, an array or a string; others break off early or
  // carry on past the closing brace.
  const char* damaged[] = {
      "", "{\"levelAt\": 5", "[1, 2]", "\"levelAt\"", "{\"levelAt\": 5}{", "\x01\x02\xFF"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // A new directory for each row keeps the plain .bad name free; in a shared one later rows
    // would get numbered names.
    TempDirectory dir;
    WriteText(dir.path / Preferences::kFileName, text);
    Preferences prefs(dir.path);
    EXPECT_TRUE(prefs.All().empty());
    std::ifstream kept(dir.path / "prefs.json.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text) << "the damaged file is kept aside";
    prefs.SetInt("levelAt", 3);
    EXPECT_EQ(Preferences(dir.path).GetInt("levelAt"), 3);
  }
}

TEST(Preferences, EachDamagedFileIsKeptUnderTheNextFreeName) {
  TempDirectory dir;
  WriteText(dir.path / Preferences::kFileName, "{\"levelAt\": 20");
  // This store moves the truncated file aside, then saves a new prefs.json, which the next
  // WriteText replaces with garbage.
  Preferences(dir.path).SetInt("levelAt", 4);
  WriteText(dir.path / Preferences::kFileName, "garbage");
  EXPECT_EQ(Preferences(dir.path).GetInt("levelAt", -1), -1);
  // The name is free here only because the store opened on the line above moved the garbage aside.
  std::filesystem::create_directory(dir.path / Preferences::kFileName);  // not even a file
  Preferences prefs(dir.path);
  EXPECT_EQ(prefs.GetInt("levelAt", -1), -1);
  prefs.SetInt("levelAt", 5);
  EXPECT_EQ(Preferences(dir.path).GetInt("levelAt"), 5) << "writing works again once the directory is aside";
  auto text = [&](const char* name) {
    DurableWriter::Shared().Flush();
    std::ifstream in(dir.path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(text("prefs.json.bad"), "{\"levelAt\": 20");
  EXPECT_EQ(text("prefs.json.bad.1"), "garbage");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "prefs.json.bad.2"));
}

TEST(Preferences, OnlyThirtyTwoBitIntegersAreKept) {
  TempDirectory dir;
  // 2147483648 and -2147483649 lie one step outside the int range. 2.0 is dropped although it is
  // whole, and "4" is not converted.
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
  // A regular file stands where the directory should be, so nothing can be created under it
  // whatever rights the test runs with.
  std::filesystem::path file = dir.path / "not a directory";
  WriteText(file, "x");
  Preferences prefs(file);
  prefs.SetInt("levelAt", 4);
  EXPECT_EQ(prefs.GetInt("levelAt"), 4);
}

}  // namespace
}  // namespace tether
