// Trigger reports: begin, persist and end, to both sides, whoever moves.
#include <gtest/gtest.h>

#include "unit/platform/physics/PhysicsTestScene.h"

namespace tether::test {
namespace {

using Strings = std::vector<std::string>;

class TriggerTest : public PhysicsScene {
 protected:
  // A ball without gravity that crosses a trigger box at 5 m/s: it is inside for about
  // (box 1 m + ball 1 m) / 5 m/s = 0.4 s.
  void Cross() {
    zone = Box("Zone", {0, 0}, {1, 1}, true);
    ball = Ball("Ball", {-3, 0});
    Body(ball).SetGravityScale(0);
    Body(ball).SetVelocity({5, 0});
    zoneLog = zone->AddComponent<TriggerLog>();
    ballLog = ball->AddComponent<TriggerLog>();
  }
  GameObject* zone = nullptr;
  GameObject* ball = nullptr;
  TriggerLog* zoneLog = nullptr;
  TriggerLog* ballLog = nullptr;
};

TEST_F(TriggerTest, BodyCrossingATriggerReportsEnterStayExitToBothSides) {
  Cross();
  RunSeconds(0.3);
  EXPECT_TRUE(zoneLog->events.empty()) << "the ball reaches the zone at 0.4 s";
  RunSeconds(0.2);
  EXPECT_EQ(zoneLog->Phases(), (Strings{"Enter Ball", "Stay Ball"}));
  RunSeconds(1.0);
  EXPECT_EQ(zoneLog->Phases(), (Strings{"Enter Ball", "Stay Ball", "Exit Ball"}));
  EXPECT_EQ(ballLog->Phases(), (Strings{"Enter Zone", "Stay Zone", "Exit Zone"}));
  EXPECT_EQ(zoneLog->Count("Enter Ball"), 1);
  EXPECT_EQ(zoneLog->Count("Exit Ball"), 1);
  // One report per step while inside: about 0.4 s / 0.02 s, the entering step not counted.
  EXPECT_NEAR(zoneLog->Count("Stay Ball"), 19, 2);
  EXPECT_EQ(zoneLog->Count("Stay Ball"), ballLog->Count("Stay Zone"));
}

TEST_F(TriggerTest, ColliderWithoutBodyMovedByCodeTriggersARestingBody) {
  Box("Ground", {0, 0}, {20, 1});
  GameObject* resting = Ball("Resting", {0, 1});
  auto* restingLog = resting->AddComponent<TriggerLog>();
  RunSeconds(3.0);  // long enough for the ball to fall asleep
  ASSERT_FALSE(Body(resting).IsAwake());

  // A blade with no Rigidbody2D sweeps across by its transform, 0.1 m per frame.
  GameObject* blade = Box("Blade", {-3, 1}, {0.2f, 0.2f}, true);
  auto* bladeLog = blade->AddComponent<TriggerLog>();
  for (int i = 0; i < 60; ++i) {
    blade->transform().Translate({0.1f, 0, 0});
    world.RunFrame(1.0 / 60);
  }
  EXPECT_EQ(bladeLog->Phases(), (Strings{"Enter Resting", "Stay Resting", "Exit Resting"}));
  EXPECT_EQ(restingLog->Phases(), (Strings{"Enter Blade", "Stay Blade", "Exit Blade"}));
}

TEST_F(TriggerTest, ColliderOnAChildReportsToItsObjectAndToTheBodyObject) {
  GameObject* player = world.Spawn("Player", {-3, 0});
  auto* rb = player->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  GameObject* feet = world.Spawn("Feet", {-3, -0.5f}, player);
  feet->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  auto* playerLog = player->AddComponent<TriggerLog>();
  auto* feetLog = feet->AddComponent<TriggerLog>();
  GameObject* zone = Box("Zone", {0, -0.5f}, {1, 1}, true);
  auto* zoneLog = zone->AddComponent<TriggerLog>();

  EXPECT_EQ(feet->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
  rb->SetVelocity({5, 0});
  RunSeconds(2.0);
  EXPECT_EQ(feetLog->Phases(), (Strings{"Enter Zone", "Stay Zone", "Exit Zone"}));
  EXPECT_EQ(playerLog->Phases(), (Strings{"Enter Zone", "Stay Zone", "Exit Zone"}));
  EXPECT_EQ(zoneLog->Phases(), (Strings{"Enter Feet", "Stay Feet", "Exit Feet"}));
}

// Taking a collider out mid-overlap ends the overlap for the side that stays.
struct RemovalCase {
  const char* name;
  void (*remove)(World&, GameObject* ball);
};

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TriggerRemovalTest, SurvivorHearsExitOnce) {
  Cross();
  RunSeconds(0.6);  // inside
  ASSERT_EQ(zoneLog->Phases(), (Strings{"Enter Ball", "Stay Ball"}));
  GetParam().remove(world, ball);
  RunSeconds(1.0);
  EXPECT_EQ(zoneLog->Phases(), (Strings{"Enter Ball", "Stay Ball", "Exit Ball"}));
  EXPECT_EQ(zoneLog->Count("Exit Ball"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, TriggerRemovalTest,
    ::testing::Values(
        RemovalCase{"Destroyed", [](World& w, GameObject* b) { w.Destroy(b); }},
        RemovalCase{"Deactivated", [](World&, GameObject* b) { b->SetActive(false); }},
        RemovalCase{"ColliderDisabled",
                    [](World&, GameObject* b) { b->GetComponent<CircleCollider2D>()->SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, TurningTheTriggerSolidEndsTheOverlap) {
  Cross();
  RunSeconds(0.6);
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
  world.RunFrame(0.02);
  EXPECT_EQ(zoneLog->Phases(), (Strings{"Enter Ball", "Stay Ball", "Exit Ball"}));
}

TEST_F(TriggerTest, HookThatDestroysItsPartnerDoesNotBreakTheStep) {
  // A pickup: the zone destroys whatever enters; the ball hears the exit when it goes.
  struct Pickup : Component {
    void OnTriggerEnter(Collider2D& other) override { world().Destroy(other.gameObject()); }
  };
  Cross();
  zone->AddComponent<Pickup>();
  Ref<GameObject> taken(ball);
  RunSeconds(1.0);
  EXPECT_TRUE(taken.IsMissing());
  EXPECT_EQ(zoneLog->Phases(), (Strings{"Enter Ball", "Exit Ball"}));
}

}  // namespace
}  // namespace tether::test
