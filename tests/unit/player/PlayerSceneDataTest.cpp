// The character, its hook, bar and detector as a level scene writes them.
#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"
#include "grapple/grapplinggun.h"
#include "platform/scene/TypeRegistry.h"
#include "player/DoubleClick.h"
#include "player/ManaBar.h"
#include "player/Player.h"

namespace tether {
namespace {

// Takes a scene from JSON to live components: the scratch files become the world's assets,
// LoadSceneNow builds the objects, and the fields of Player, grapplinggun and DoubleClick are
// compared with the values written above them. Names in the JSON must come back as pointers to the
// matching object or component. The last part asks the type registry about a field that the scene
// does not set.
TEST(PlayerSceneData, LevelSceneKeysLoadIntoTheComponents) {
  Log::SetEcho(false);
  testing::ScratchAssets files;
  // The file's stem, "puff", is the key that dashEffect uses and reports later; the "Puff" inside
  // is a different string.
  files.Write("templates/puff.json", {{"name", "Puff"}});
  nlohmann::json flipList = nlohmann::json::array();
  for (int i = 0; i < 13; ++i) flipList.push_back("Flip" + std::to_string(i));
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < 13; ++i) objects.push_back({{"name", "Flip" + std::to_string(i)}});
  objects.push_back({{"name", "Player"}, {"tag", "Player"},
                     {"components", {{{"type", "Player"}, {"speed", 6.5}, {"startDashTime", 0.3},
                                      {"dashEffect", "puff"}, {"grapplinggun", "Player"}, {"manaBar", "Bar"},
                                      {"objects", flipList}, {"right", true}},
                                     {{"type", "grapplinggun"}, {"Level", 26}, {"Xforce", 11}, {"canPlay", false},
                                      {"player", "Player"}},
                                     {{"type", "DoubleClick"}, {"doubleClickTimelimit", 0.3}, {"player", "Player"}}}}});
  // Bar follows Player in the list, so Player's manaBar names an object that is listed after it.
  objects.push_back({{"name", "Bar"}, {"components", {{{"type", "ManaBar"}, {"player", "Player"}}}}});
  files.Write("scenes/first.json", {{"objects", objects}});
  World world(WorldSetup{files.Load(), "", 1});
  world.LoadSceneNow("first");

  GameObject* o = world.Find("Player");
  ASSERT_NE(o, nullptr);
  auto* player = o->GetComponent<Player>();
  auto* hook = o->GetComponent<grapplinggun>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(hook, nullptr);
  EXPECT_FLOAT_EQ(player->speed, 6.5f);
  EXPECT_EQ(player->dashEffect.name, "puff");
  // The scene gives only the object name "Player"; the reference must end at the grapplinggun
  // component on that object.
  EXPECT_EQ(player->grapplinggun.Get(), hook);
  EXPECT_EQ(player->manaBar.Get(), world.Find("Bar")->GetComponent<ManaBar>());
  ASSERT_EQ(player->objects.size(), 13u);
  // Index 12 is the last of the thirteen, so a shortened or reordered list would show here.
  EXPECT_EQ(player->objects[12].Get(), world.Find("Flip12"));
  EXPECT_TRUE(player->right);
  EXPECT_EQ(hook->Level, 26);
  EXPECT_FALSE(hook->canPlay);
  EXPECT_DOUBLE_EQ(o->GetComponent<DoubleClick>()->doubleClickTimelimit, 0.3);

  // The class constant is in the dump beside the scene fields.
  const ComponentType* type = TypeRegistry::Get().Find("Player");
  ASSERT_NE(type, nullptr);
  const FieldInfo* constant = type->FindField("doubleClickTime");
  ASSERT_NE(constant, nullptr);
  EXPECT_FALSE(constant->loadable);
  // The value is read from the live player as JSON, and no scene key supplied the 0.2.
  EXPECT_FLOAT_EQ(constant->write(*player).get<float>(), 0.2f);
}

}  // namespace
}  // namespace tether
