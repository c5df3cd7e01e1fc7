// The star reveal and the effect styles around it.
#include <memory>

#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"
#include "unit/platform/system/TempDirectory.h"
#include "camera/starFxController.h"
#include "camera/vfxController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace tether {
namespace {

class StarEffects : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.125;  // exact in binary: d = 4 frames
  void SetUp() override {
    Log::SetEcho(false);
    files.Write("project.json", {{"layers", {"Default"}}, {"tags", {"Untagged", "Effects"}},
                                 {"scenes", {"first"}}, {"fixedDeltaTime", 0.02}});
    files.Write("scenes/first.json", {{"objects", nlohmann::json::array()}});
    for (const char* name : {"Bg0", "Bg1", "StarA", "StarB"}) {
      files.Write(std::string("templates/") + name + ".json", {{"name", name}, {"tag", "Effects"}});
    }
    world = std::make_unique<World>(WorldSetup{files.Load(), dataDir.path.string(), 7});
    world->LoadSceneNow("first");
  }
  starFxController* Stars(int count, int ea, float delay) {
    GameObject* panel = world->Spawn("Stars");
    panel->SetActive(false);
    auto* c = panel->AddComponent<starFxController>();
    for (int i = 0; i < count; ++i) {
      GameObject* s = world->Spawn("Star" + std::to_string(i), {}, panel);
      stars.push_back(s);
      c->starFX.emplace_back(s);
    }
    c->ea = ea;
    c->delay = delay;
    panel->SetActive(true);
    return c;
  }
  int Shown() const {
    int n = 0;
    for (GameObject* s : stars) n += s->activeSelf();
    return n;
  }
  void Frame() { world->RunFrame(kStep); }
  int Count(const std::string& name) const {
    int n = 0;
    for (GameObject* o : world->AllObjects()) n += o->name == name && !o->IsDestroyed();
    return n;
  }

  testing::ScratchAssets files;
  TempDirectory dataDir;
  std::unique_ptr<World> world;
  std::vector<GameObject*> stars;
};

TEST_F(StarEffects, StarsAppearAtDTwoDAndThreeDAndTheRevealEndsAtFourD) {
  starFxController* c = Stars(3, 3, 0.5f);
  EXPECT_EQ(starFxController::myStarFxController.Get(), c);
  std::vector<int> shownAfter;
  std::vector<bool> endedAfter;
  for (int frame = 1; frame <= 17; ++frame) {
    Frame();
    shownAfter.push_back(Shown());
    endedAfter.push_back(c->isEnd);
  }
  // Frame k ends at k × 0.125 s: d = 0.5 s is frame 4.
  EXPECT_EQ(shownAfter[2], 0);
  EXPECT_EQ(shownAfter[3], 1);
  EXPECT_EQ(shownAfter[6], 1);
  EXPECT_EQ(shownAfter[7], 2);
  EXPECT_EQ(shownAfter[11], 3);
  EXPECT_FALSE(endedAfter[14]);
  EXPECT_TRUE(endedAfter[15]);
  EXPECT_EQ(c->currentEa, 0);
  EXPECT_EQ(shownAfter[16], 3);  // the stars stay shown after the end
}

TEST_F(StarEffects, ResetHidesEveryStarAndStartsAgainFromTheFirst) {
  starFxController* c = Stars(5, 5, 0.5f);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(Shown(), 5);
  world->input().QueueKey("Down", true);
  Frame();
  EXPECT_EQ(Shown(), 0);  // all five, not only the first three
  EXPECT_EQ(c->currentEa, 0);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(Shown(), 1);
}

TEST_F(StarEffects, NoStarsOrMoreThanThereAreRevealsWhatExists) {
  starFxController* none = Stars(3, 0, 0.5f);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(none->isEnd);  // ends when the first interval runs out
  EXPECT_EQ(Shown(), 0);

  stars.clear();
  starFxController* many = Stars(2, 4, 0.5f);
  for (int i = 0; i < 24; ++i) Frame();  // counts past the last star without touching it
  EXPECT_TRUE(many->isEnd);
  EXPECT_EQ(Shown(), 2);
}

TEST_F(StarEffects, StyleChangesSwapTheEffectsAndIgnoreChoicesOutOfRange) {
  starFxController* c = Stars(3, 3, 0.5f);
  auto* fx = world->Spawn("Effects")->AddComponent<vfxController>();
  fx->bgFxTemplates = {{"Bg0"}, {"Bg1"}};
  fx->starFx01Templates = {{"StarA"}};
  fx->starFx03Templates = {{"StarB"}};
  Frame();
  EXPECT_EQ(Count("Bg1") + Count("StarA"), 0);  // nothing until the first change

  fx->ChangedLevel(2);
  Frame();
  EXPECT_EQ(Count("Bg1"), 1);
  EXPECT_EQ(Count("StarA"), 1);
  EXPECT_EQ(c->ea, 2);

  fx->ChangedStarImage(2);  // style 2: its first effect
  Frame();
  EXPECT_EQ(fx->DesStarFxObjs.size(), 2u);  // the old two went
  EXPECT_EQ(Count("StarA"), 0);
  EXPECT_EQ(Count("StarB"), 1);

  fx->currentLevel = 1;
  fx->ChangedStarImage(5);  // no such style: background only, the star count stays
  Frame();
  EXPECT_EQ(Count("StarB"), 0);
  EXPECT_EQ(Count("Bg1"), 1);
  EXPECT_EQ(c->ea, 2);

  fx->ChangedStarImage(0);
  fx->ChangedStarFX(7);  // past the style's list
  fx->ChangedBgFx(9);    // past the background list
  Frame();
  EXPECT_EQ(Count("StarA") + Count("Bg0") + Count("Bg1"), 0);
  fx->ChangedBgFx(0);  // 0 is no background
  Frame();
  EXPECT_EQ(Count("Bg0"), 0);
}

}  // namespace
}  // namespace tether
