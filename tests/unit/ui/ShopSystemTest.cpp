// The shop as shipped in the menu: an item tap opens the buy panel with the offer or what is
// still needed, the yes button buys, owned items open nothing, a loaded save with a null or
// short weapons array still records what is bought; the level flow's delayed panel calls.
#include "platform/system/AppHost.h"
#include "progress/GameplayController.h"
#include "unit/ui/MenuFixture.h"

namespace tether::testing {
namespace {

class Shop : public MenuFixture {
 protected:
  /// A level controller that has won the milestones given, its scene since unloaded: the
  /// shop reads its flags all the same.
  void LastLevelReached(bool GameplayController::*flag) {
    GameObject* o = world->Spawn("Last level's controller");
    GameplayController* gc = o->AddComponent<GameplayController>();
    Frames(1);
    if (flag) gc->*flag = true;
    world->Destroy(o);
    Frames(1);
    ASSERT_EQ(GameplayController::instance.Last(), gc);
  }
  bool PanelShown() { return Named("BuyPanel")->activeSelf(); }
};

TEST_F(Shop, ItemsBuyWithTheMilestoneAndEnoughCoinsAndOtherwiseSayWhatIsNeeded) {
  const struct {
    const char* what;
    int k;
    const char* item;
    bool GameplayController::*milestone;
    int coins;
    bool buys;
  } cases[] = {
      {"Mega Dash with exactly its price", 1, "ShopItem Mega Dash", &GameplayController::reached1, 300, true},
      {"Shield with more than enough", 2, "ShopItem Shield", &GameplayController::reached2, 400, true},
      {"ULT", 5, "ShopItem ULT", &GameplayController::reached5, 500, true},
      {"Disappear one coin short", 3, "ShopItem Disappear", &GameplayController::reached3, 399, false},
      {"Jetpack without its milestone", 4, "ShopItem Jetpack", nullptr, 10000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.reset();
    OpenMenu();
    LastLevelReached(c.milestone);
    holder->coins = c.coins;
    Click("ShopButton");
    Click(c.item);
    ASSERT_TRUE(PanelShown());
    const ShopSystem::Item& item = ShopSystem::ItemAt(c.k);
    EXPECT_EQ(TextOf("BuyText"), c.buys ? std::string(item.offer) : ShopSystem::RequirementText(c.k));
    Click("YesButton");
    EXPECT_EQ(holder->Weapons()[static_cast<std::size_t>(c.k)], c.buys);
    EXPECT_EQ(holder->*item.owned, c.buys);
    EXPECT_EQ(holder->coins, c.buys ? c.coins - item.price : c.coins);
    EXPECT_EQ(TextOf("CoinsText"), std::to_string(holder->coins));
    EXPECT_EQ(menu->locks[static_cast<std::size_t>(c.k - 1)]->activeSelf(), !c.buys);
    EXPECT_EQ(PanelShown(), !c.buys) << "a purchase hides the panel";
    if (c.buys) {
      EXPECT_EQ(holder->selectedWeapon, c.k);
      // What was bought is in the file: the next start of the app has it.
      world.reset();
      OpenMenu();
      EXPECT_TRUE(holder->*item.owned);
      EXPECT_EQ(holder->coins, c.coins - item.price);
    }
  }
}

TEST_F(Shop, AnOwnedItemOpensNoPanelAndAStartBeforeAnyLevelHasNoMilestone) {
  OpenMenu();
  holder->coins = 5000;
  holder->Weapons()[2] = true;
  Click("ShopItem Shield");
  EXPECT_FALSE(PanelShown());
  Click("ShopItem Mega Dash");  // no level controller in this run yet
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(TextOf("BuyText"), ShopSystem::RequirementText(1));
  Click("YesButton");
  EXPECT_FALSE(holder->megaDashp);
  EXPECT_EQ(holder->coins, 5000);
  Click("NoButton");
  EXPECT_FALSE(PanelShown());
}

TEST_F(Shop, ATapRemovesEveryActionOfTheYesButtonIncludingTheScenes) {
  OpenMenu();
  LastLevelReached(&GameplayController::reached1);
  holder->coins = 300;
  Button* yes = Find<Button>("YesButton");
  Binding quit;
  quit.target = Named("Menu");
  quit.component = "MainMenu";
  quit.operation = "QuitGame";
  yes->onClick.push_back(quit);
  Click("ShopItem Shield");  // not reached: no action at all
  EXPECT_TRUE(yes->onClick.empty());
  Click("YesButton");
  EXPECT_FALSE(AppHost::Of(*world).quitRequested);
  EXPECT_EQ(holder->coins, 300);
}

TEST_F(Shop, ALoadedRecordWithANullOrShortWeaponsArrayStillRecordsThePurchase) {
  for (const bool null : {true, false}) {
    SCOPED_TRACE(null ? "null" : "short");
    world.reset();
    OpenMenu();
    if (null) {
      holder->weapons.reset();
    } else {
      holder->weapons = std::vector<bool>{true, false};
    }
    LastLevelReached(&GameplayController::reached5);
    holder->coins = 600;
    Click("ShopButton");  // reads every lock's weapon
    Click("ShopItem ULT");
    Click("YesButton");
    ASSERT_TRUE(holder->weapons.has_value());
    ASSERT_EQ(holder->weapons->size(), GameController::kWeaponSlots);
    EXPECT_TRUE((*holder->weapons)[5]);
    EXPECT_TRUE(holder->ult);
    EXPECT_EQ(holder->coins, 100);
  }
}

TEST_F(Shop, TheFirstShopIsKeptAndOpensTheNextMenusShopOrFinishPanel) {
  OpenMenu();
  ShopSystem* first = ShopSystem::instance.Get();
  ASSERT_NE(first, nullptr);
  world->LoadSceneNow("1");
  Frames(1);
  EXPECT_TRUE(ShopSystem::instance.Is(first)) << "kept across the load";

  world->LoadScene(0);
  first->FirstLock();
  Frames(1);  // the load happens at the end of this frame
  EXPECT_EQ(world->activeSceneIndex(), 0);
  EXPECT_TRUE(ShopSystem::instance.Is(first));
  EXPECT_NE(Find<ShopSystem>("ShopSystem"), nullptr);
  Seconds(0.5);
  Seconds(0.5 + 2 * kFrame);
  EXPECT_NEAR(Anchored("ShopPanel").y, 0, 0.5) << "in place a second after the load was ordered";

  world->LoadScene(0);
  first->Finish();
  Frames(1);
  EXPECT_FALSE(Named("FinishPanel")->activeSelf());
  Seconds(0.3 + kFrame);
  EXPECT_TRUE(Named("FinishPanel")->activeSelf());
  EXPECT_TRUE(Named("CreditsButton")->activeSelf());
}

}  // namespace
}  // namespace tether::testing
