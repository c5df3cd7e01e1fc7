// SoundBank finds recipes by name, renders each once, and names the file and field of a bad one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/SoundBank.h"

namespace tether {
namespace {

namespace fs = std::filesystem;

// Each test works in a directory named from the process id and the test name, so test processes
// running side by side do not overwrite each other's recipes. One valid recipe, beep, is there
// from the start, and the whole tree is removed afterwards.
class SoundBankFiles : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tether_soundbank_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "sounds");
    Write("beep", R"({"layers": [{"wave": "sine", "freq": 880, "duration": 0.05}]})");
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / "sounds" / (name + ".json")) << text;
  }
  // Only std::runtime_error is turned into a message; another exception type escapes and fails the
  // test. An accepted sound is recorded without stopping, so the remaining cases still run.
  std::string ErrorOf(SoundBank& bank, const std::string& name) {
    try {
      bank.Get(name);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    ADD_FAILURE() << name << " was accepted";
    return "";
  }
  fs::path root;
};

TEST_F(SoundBankFiles, RendersOnceAndKeepsTheClip) {
  SoundBank bank(root);
  const AudioClip* first = bank.Get("beep");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "beep");
  EXPECT_GT(first->frames(), 0u);
  Write("beep", "not json any more");  // a cached clip does not go back to the file
  // Comparing addresses shows that the second Get neither rendered again nor moved the clip, so
  // callers may keep the pointer while the bank lives.
  EXPECT_EQ(bank.Get("beep"), first);
}

TEST_F(SoundBankFiles, ErrorsNameTheSoundTheFileAndTheField) {
  Write("broken", "{ \"layers\": [ ");
  Write("typo", R"({"layers": [{"wave": "sine", "freq": 880, "duration": 0.05, "volum": 1}]})");
  SoundBank bank(root);
  struct Case {
    const char* name;
    std::vector<std::string> mentions;
  };
  // "../sounds/beep" leads to a beep.json that does exist, so its refusal has to come from the
  // form of the name and not from a missing file.
  for (const Case& c : {Case{"missing", {"unknown sound 'missing'", "missing.json"}},
                        Case{"../sounds/beep", {"unknown sound"}},
                        Case{"", {"unknown sound"}},
                        Case{"broken", {"broken.json", "not valid JSON"}},
                        Case{"typo", {"typo.json", "layers[0].volum", "unknown field"}}}) {
    const std::string message = ErrorOf(bank, c.name);
    for (const std::string& part : c.mentions) {
      EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' not in: " << message;
    }
  }
  EXPECT_TRUE(bank.Has("beep"));
  EXPECT_FALSE(bank.Has("missing"));
  EXPECT_FALSE(bank.Has("../sounds/beep"));
}

TEST(SoundBank, ShipsEverySoundTheGameUses) {
  SoundBank bank(TETHER_TEST_ASSETS);
  const std::vector<std::string> expected = {"bigcoin", "click", "coin", "dash", "disappear",
                                             "explosion", "flip", "hook", "hurt", "jet", "jump",
                                             "music_level", "music_menu", "ult", "win"};
  // The vectors are compared in order, so Names() has to come back sorted, and a recipe added to
  // the assets fails here until it is listed.
  EXPECT_EQ(bank.Names(), expected);
  bank.PreloadAll();
  for (const std::string& name : expected) EXPECT_EQ(bank.Get(name)->name, name);
}

}  // namespace
}  // namespace tether
