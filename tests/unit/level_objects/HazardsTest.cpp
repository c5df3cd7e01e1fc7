// Hazards: who they kill, how the movers move, how launchers fire and projectiles go.
#include <algorithm>
#include <functional>
#include <memory>

#include "level_objects/Bullet.h"
#include "level_objects/BulletUp.h"
#include "level_objects/Cannon.h"
#include "level_objects/CannonUp.h"
#include "level_objects/Chain.h"
#include "level_objects/CircleBlade.h"
#include "level_objects/FSpike.h"
#include "level_objects/Hammer.h"
#include "level_objects/MotionRules.h"
#include "level_objects/Spike.h"
#include "platform/physics/CircleCollider2D.h"
#include "progress/Hazard.h"
#include "platform/physics/Rigidbody2D.h"
#include "unit/level_objects/LevelObjectFixture.h"

namespace tether::testing {
namespace {

using HazardsTest = LevelObjectFixture;

// Calls each killer's handler directly, once per tag, and compares the lives left. A fresh hazard
// is spawned for each pair, so no state carries over from one row to the next.
TEST_F(HazardsTest, ContactKillersReportOnlyTheCharactersBody) {
  struct Killer { const char* name; std::function<Component*(GameObject*)> add; };
  const Killer killers[] = {
      {"Spike", [](GameObject* o) { return o->AddComponent<Spike>(); }},
      {"Chain", [](GameObject* o) { return o->AddComponent<Chain>(); }},
      {"FSpike", [](GameObject* o) { return o->AddComponent<FSpike>(); }},
  };
  struct Row { const char* tag; int livesAfter; };
  // The tag is compared exactly: the shield, enemies, other objects and a miscased tag are ignored.
  // Two lives keep the character in the scene, so one report shows as one life lost.
  const Row rows[] = {{"Player", 1}, {"Shield", 2}, {"Enemy", 2}, {"Untagged", 2}, {"player", 2}};
  for (const auto& k : killers) {
    for (const auto& row : rows) {
      // Reset for each row, because the "Player" row takes a life and the later rows expect to
      // start from two.
      controller->playerLives = 2;
      GameObject* hazard = world.Spawn(k.name);
      Component* c = k.add(hazard);
      Collider2D& other = std::string(row.tag) == "Player" ? *playerCollider : Tagged(row.tag);
      c->OnTriggerEnter(other);
      EXPECT_EQ(controller->playerLives, row.livesAfter) << k.name << " touched by " << row.tag;
      // A Ref notices when its object is destroyed, so after a frame it shows whether the hazard
      // removed itself on contact.
      Ref<GameObject> kept = hazard;
      RunFrames(1);
      EXPECT_TRUE(kept) << k.name << " stays where it is";
      world.Destroy(hazard);
      RunFrames(1);
    }
  }
}

// Real physics contacts this time: a trigger box and a body tagged "Player" overlap, and the
// number of reports is read from the lives.
TEST_F(HazardsTest, OneTouchIsOneHitReportedWhenTheContactBegins) {
  // Several contact rules on one marked object hear the same contact: one report between them.
  struct Case { const char* what; std::function<void(GameObject*)> equip; };
  const Case cases[] = {
      {"a spike", [](GameObject* o) { o->AddComponent<Spike>(); }},
      {"a falling spike that is a spike too",
       [](GameObject* o) { o->AddComponent<FSpike>(); o->AddComponent<Spike>(); o->AddComponent<Hazard>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* spike = world.Spawn("Spike", {0, 0, 0});
    spike->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    c.equip(spike);

    GameObject* runner = world.Spawn("Runner", {0, 0.2f, 0});
    runner->tag = "Player";
    // Without gravity the runner stays inside the trigger for all 30 frames, so the single contact
    // is not broken by a fall.
    runner->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    runner->AddComponent<BoxCollider2D>();

    controller->playerLives = 3;
    RunFrames(30);  // overlapping the whole time
    // From 3 to 2: thirty frames of overlap cost one life, even when the object carries both
    // FSpike and Spike.
    EXPECT_EQ(controller->playerLives, 2);

    // Moving 10 away for five frames ends the contact. Without these frames the return would be
    // part of the old contact and report nothing.
    runner->transform().SetPosition({10, 0, 0});
    RunFrames(5);
    runner->transform().SetPosition({0, -0.2f, 0});
    RunFrames(5);
    EXPECT_EQ(controller->playerLives, 1) << "a new contact reports again";
    world.Destroy(spike);
    world.Destroy(runner);
    RunFrames(1);
  }
}

TEST_F(HazardsTest, AHazardReachesOverTheWholePathOfItsMover) {
  // A hammer head 4 below the pivot swinging ±90°: its reach spans both sides of the pivot.
  GameObject* rig = world.Spawn("Hammer", {0, 10, 0});
  auto* hammer = rig->AddComponent<Hammer>();
  hammer->minZ = -90;
  hammer->maxZ = 90;
  // Spawn takes a world position even under a parent, so y = 6 puts the head 4 below the pivot at
  // y = 10.
  GameObject* head = world.Spawn("Head", {0, 6, 0}, rig);
  head->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* marker = head->AddComponent<Hazard>();
  RunFrames(1);
  const std::vector<Bounds2D> reach = marker->Reach();
  ASSERT_EQ(reach.size(), 1u);
  // At -90 and 90 degrees the head is level with the pivot, 4 to either side, so the reach must go
  // beyond 3.9 both ways. Vertically it runs from below 6, the head's lowest centre, to above 10,
  // because the box has height of its own around that centre.
  EXPECT_LT(reach[0].min.x, -3.9f);
  EXPECT_GT(reach[0].max.x, 3.9f);
  EXPECT_LT(reach[0].min.y, 6.0f);
  EXPECT_GT(reach[0].max.y, 10.0f);

  // A blade's reach is its track between the end points.
  GameObject* a = world.Spawn("A", {20, 0, 0});
  GameObject* b = world.Spawn("B", {30, 0, 0});
  GameObject* blade = world.Spawn("Blade", {20, 0, 0});
  auto* mover = blade->AddComponent<CircleBlade>();
  mover->pointA = a;
  mover->pointB = b;
  blade->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  auto* bladeMarker = blade->AddComponent<Hazard>();
  RunFrames(1);
  const std::vector<Bounds2D> track = bladeMarker->Reach();
  ASSERT_EQ(track.size(), 1u);
  // The track includes the blade's radius: B is at 30 and the radius is 0.5, so the reach ends
  // near 30.5 and 30.4 is still inside.
  EXPECT_TRUE(track[0].Contains({20, 0}) && track[0].Contains({25, 0}) && track[0].Contains({30.4f, 0}));
}

TEST_F(HazardsTest, AHitWithoutALevelControllerDoesNothing) {
  // Only the static reference is cleared. The fixture's own pointer still reaches the controller,
  // so its lives can be read afterwards.
  GameplayController::instance = nullptr;
  auto* spike = world.Spawn("Spike")->AddComponent<Spike>();
  spike->OnTriggerEnter(*playerCollider);  // must not crash
  EXPECT_EQ(controller->playerLives, 1);
}

TEST_F(HazardsTest, HammerReplacesItsSceneRotationAndSwingsTowardMinFirst) {
  GameObject* o = world.Spawn("Hammer", {0, 5, 0});
  o->transform().SetRotation(30);
  auto* hammer = o->AddComponent<Hammer>();
  EXPECT_FLOAT_EQ(hammer->minZ, -50);
  EXPECT_FLOAT_EQ(hammer->maxZ, 50);
  EXPECT_FLOAT_EQ(hammer->rotateSpeed, 5);

  RunFrames(1);
  // The swing starts from angle 0, not from the scene's 30, and the first frame takes one step of
  // 5 / 60 degrees toward minZ.
  EXPECT_FLOAT_EQ(o->transform().rotation(), -5.0f / 60) << "scene rotation replaced on the first frame";
  EXPECT_TRUE(Registered(*hammer, "canRotate").get<bool>());

  // 10 s more of game time: it has reached −50 and turned.
  motion::HammerSwing expected{-5.0f / 60, false};
  for (int i = 0; i < 600; ++i) {
    world.RunFrame(kFrame);
    expected = motion::StepHammer(expected, 5, static_cast<float>(kFrame), -50, 50);
  }
  EXPECT_NEAR(o->transform().rotation(), expected.rotateAngle, 1e-3);
  EXPECT_TRUE(Registered(*hammer, "rotateRight").get<bool>());
  // The limit is noticed after a step, so the angle may pass -50 by at most one step of 5 / 60
  // degrees; the last term allows for rounding.
  EXPECT_GE(o->transform().rotation(), -50 - 5.0f / 60 - 1e-4);
}

TEST_F(HazardsTest, HammerFollowsTheGameClock) {
  auto* hammer = world.Spawn("Hammer")->AddComponent<Hammer>();
  hammer->rotateSpeed = 60;
  world.clock().SetTimeScale(0.5f);
  RunFrames(60);  // 1 real second, 0.5 s of game time
  // 60 degrees per second over 0.5 s of game time gives -30, which is short of the default limit
  // of -50, so no turn disturbs the figure.
  EXPECT_NEAR(hammer->transform().rotation(), -30, 0.01);
  world.clock().SetTimeScale(0);
  RunFrames(60);
  EXPECT_NEAR(hammer->transform().rotation(), -30, 0.01) << "paused: no swing";
}

class CircleBladeTest : public LevelObjectFixture {
 protected:
  // Builds a track from (0, 0) to (3, 0) and a blade that turns -120 / 60 = -2 degrees and moves
  // 0.1 per frame. The blade refers to the end point objects, so a test can still move them after
  // this call, before or between frames.
  CircleBlade* MakeBlade(Vec3 at) {
    pointA = world.Spawn("Point A", {0, 0, 0});
    pointB = world.Spawn("Point B", {3, 0, 0});
    GameObject* o = world.Spawn("Blade", at);
    o->transform().SetRotation(45);
    auto* blade = o->AddComponent<CircleBlade>();
    blade->pointA = pointA;
    blade->pointB = pointB;
    blade->speed = -120;
    blade->Xspeed = 6;  // 0.1 per frame
    return blade;
  }
  GameObject* pointA = nullptr;
  GameObject* pointB = nullptr;
};

TEST_F(CircleBladeTest, PlacedOnAItShuttlesBetweenTheEndsAndSpins) {
  CircleBlade* blade = MakeBlade({0, 0, 0});
  RunFrames(1);
  EXPECT_NEAR(blade->transform().rotation(), -2, 1e-4) << "the scene's 45 degrees are replaced";
  EXPECT_NEAR(blade->transform().position().x, 0.1f, 1e-5);

  // 3 units at 0.1 per frame. Arrival is "within 1e-5": the blade turns as soon as it is
  // that close to an end, and never goes past one.
  const Vec3 a{0, 0, 0}, b{3, 0, 0};
  // The test keeps its own heading by the blade's rule: at B go to A, at A go to B, otherwise keep
  // on. It starts as B because the blade was placed on A and has already taken one step.
  Vec3 heading = b;
  int turns = 0;
  float lowest = 0, highest = 0;
  for (int i = 0; i < 70; ++i) {
    world.RunFrame(kFrame);
    const Vec3 p = blade->transform().position();
    lowest = std::min(lowest, p.x);
    highest = std::max(highest, p.x);
    const Vec3 now = motion::SamePoint(p, b) ? a : motion::SamePoint(p, a) ? b : heading;
    if (!(now == heading)) ++turns;
    heading = now;
  }
  EXPECT_EQ(turns, 2) << "at B after 30 frames and back at A after 60";
  EXPECT_LE(highest, 3.0f);
  EXPECT_GE(lowest, 0.0f);
  // One frame before the loop and 70 in it make 71 steps of -2 degrees.
  EXPECT_NEAR(blade->transform().rotation(), -2 * 71, 1e-2);
}

TEST_F(CircleBladeTest, EndPointsAreSampledOnlyOnArrival) {
  CircleBlade* blade = MakeBlade({0, 0, 0});
  RunFrames(2);
  pointB->transform().SetPosition({1, 1, 0});  // moves after the blade left A for (3, 0)
  // Two frames and these 28 make 30 steps of 0.1, just enough for the 3 units to B's old place.
  RunFrames(28);
  EXPECT_NEAR(blade->transform().position().x, 3.0f, 1e-5) << "went on to where B was";
  // (3, 0) is no longer an end point, so nothing turns the blade: it rests there.
  RunFrames(40);
  // A height of exactly 0 shows that the blade never bent toward B's new place at (1, 1).
  EXPECT_EQ(blade->transform().position().y, 0.0f);
  EXPECT_EQ(blade->transform().position().x, 3.0f);
}

TEST_F(CircleBladeTest, AnEndPointMovedIntoThePathCountsWhenTheBladeReachesIt) {
  CircleBlade* blade = MakeBlade({0, 0, 0});
  RunFrames(2);
  pointB->transform().SetPosition({1, 0, 0});
  // Two frames brought the blade to x = 0.2 and eight more bring it to 1. Its target is still the
  // stored (3, 0), but arrival is tested against where the end points are now, so it turns here.
  RunFrames(8);  // at x = 1: that is B now, so it turns for A
  RunFrames(3);
  // Three steps back from x = 1 give 0.7; without the turn it would be at 1.3.
  EXPECT_NEAR(blade->transform().position().x, 0.7f, 1e-4);
}

TEST_F(CircleBladeTest, PlacedOnNeitherEndItHeadsForTheOriginFirst) {
  CircleBlade* blade = MakeBlade({1, 2, 0});
  // The ends must be moved before the first frame: MakeBlade puts A on the origin, and there the
  // blade would find an end and turn instead of resting.
  pointA->transform().SetPosition({-5, 2, 0});
  pointB->transform().SetPosition({5, 2, 0});
  // The way from (1, 2) to the origin is about 2.24 long, some 23 frames at 0.1 each; the
  // remaining frames show that the blade stays there.
  RunFrames(200);
  EXPECT_EQ(blade->transform().position(), (Vec3{0, 0, 0})) << "rests at the origin, touching neither end";
}

class LauncherTest : public LevelObjectFixture {
 protected:
  // Works for both launcher types because they share the field names set here. The muzzle sits 1.5
  // above the launcher, so a shot's position tells whether it came from the shoot point.
  template <class L>
  L* MakeLauncher(float fireRate) {
    GameObject* o = world.Spawn("Cannon", {10, 0, 0});
    GameObject* muzzle = world.Spawn("Muzzle", {10, 1.5f, 0}, o);
    auto* launcher = o->AddComponent<L>();
    launcher->Bullet = {"Shot"};
    launcher->shootPoint = muzzle;
    launcher->fireRate = fireRate;
    return launcher;
  }
};

TEST_F(LauncherTest, FiresAtItsRateFromTheShootPoint) {
  MakeLauncher<Cannon>(0.5f);
  RunFrames(120);  // 2 s: shots at the first frame, then every 0.5 s
  const auto shots = Live("Shot");
  // Shots fall due at the first frame and about 0.5, 1 and 1.5 s after it. The fifth would come 2
  // s after the first, which is past the last of the 120 frames.
  ASSERT_EQ(shots.size(), 4u);
  for (GameObject* s : shots) {
    EXPECT_EQ(s->transform().position(), (Vec3{10, 1.5f, 0}));
    EXPECT_FLOAT_EQ(s->transform().rotation(), 0);
  }
}

TEST_F(LauncherTest, RateZeroFiresOncePerFrameAndLateFramesDoNotCatchUp) {
  MakeLauncher<Cannon>(0);
  RunFrames(5);
  EXPECT_EQ(Live("Shot").size(), 5u);

  auto* slow = MakeLauncher<Cannon>(0.1f);
  // Makes the slow launcher due in the very next frame.
  slow->canFire = static_cast<float>(world.clock().time());
  // Raises the clock's limit on a single step, so that the full second below reaches the launchers
  // as one frame.
  world.clock().maximumDeltaTime = 1;
  const std::size_t before = Live("Shot").size();
  world.RunFrame(1.0);  // one late frame worth ten shots of the slow launcher
  // The rate-zero launcher is still in the world and adds one shot, the slow one adds the other.
  // Catching up would have given about ten from the slow one alone.
  EXPECT_EQ(Live("Shot").size(), before + 2) << "one each, no back-fill";
}

TEST_F(LauncherTest, UpwardLauncherTurnsItsShotsAndCanFireDelaysTheFirst) {
  auto* up = MakeLauncher<CannonUp>(10);
  up->canFire = 0.5f;
  // Quarter seconds are exact in binary floating point, so the time equals canFire without
  // rounding and the strict comparison is really tested.
  RunFrames(2, 0.25);  // game time 0.5 exactly: not strictly past canFire
  EXPECT_TRUE(Live("Shot").empty());
  RunFrames(1, 0.25);
  const auto shots = Live("Shot");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(shots[0]->transform().rotation(), 180);
  // The shot left at 0.75 s and the next is due one fireRate later: 0.75 + 10 = 10.75.
  EXPECT_FLOAT_EQ(up->canFire, 10.75f);
}

// Each projectile covers 2 units in 60 frames at speed 2. Bullet goes along its own up axis,
// BulletUp and FSpike against it, so a half turn sends those two upward.
TEST_F(HazardsTest, ProjectilesFlyAlongTheirOwnAxisWhateverTheirScale) {
  struct Case { const char* name; float rotation; Vec3 expect; };
  const Case cases[] = {
      {"Bullet", 0, {0, 2, 0}},
      {"Bullet", 90, {-2, 0, 0}},
      {"BulletUp", 0, {0, -2, 0}},
      {"BulletUp", 180, {0, 2, 0}},
      {"FSpike", 180, {0, 2, 0}},  // a fallen spike copy is spawned upside down
  };
  for (const auto& c : cases) {
    GameObject* o = world.Spawn(c.name);
    o->transform().SetRotation(c.rotation);
    // An uneven scale with a negative y: if travel were scaled too, an unrotated Bullet would end
    // at y = -4 instead of 2.
    o->transform().SetLocalScale({3, -2, 1});
    if (std::string(c.name) == "Bullet") o->AddComponent<Bullet>()->speed = 2;
    if (std::string(c.name) == "BulletUp") o->AddComponent<BulletUp>()->speed = 2;
    if (std::string(c.name) == "FSpike") o->AddComponent<FSpike>()->speed = 2;
    RunFrames(60);
    const Vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, c.expect.x, 1e-3) << c.name << " at " << c.rotation;
    EXPECT_NEAR(p.y, c.expect.y, 1e-3) << c.name << " at " << c.rotation;
    world.Destroy(o);
  }
}

TEST_F(HazardsTest, ProjectilesGoSevenSecondsOfGameTimeAfterTheirFirstFrame) {
  struct Case { float timeScale; int framesAlive; };
  // Seven seconds are 7 * 60 = 420 frames at full speed and twice as many at half speed, since the
  // lifetime follows game time.
  const Case cases[] = {{1, 420}, {0.5f, 840}};
  for (const auto& c : cases) {
    world.clock().SetTimeScale(c.timeScale);
    // A lifetime measured from the clock's zero instead of the projectile's first frame would end
    // at least these 30 frames early and fail the check below.
    RunFrames(30);  // the clock is well past zero when the projectiles appear
    Ref<GameObject> up = world.Spawn("Bullet");
    up->AddComponent<Bullet>()->speed = 1;
    Ref<GameObject> down = world.Spawn("BulletUp");
    down->AddComponent<BulletUp>()->speed = 1;
    // Checked three frames before the expected end and again three frames after it, which leaves
    // room for rounding and for the frame in which the object goes.
    RunFrames(c.framesAlive - 3);
    EXPECT_TRUE(up && down) << c.timeScale;
    RunFrames(6);
    EXPECT_TRUE(up.IsMissing()) << c.timeScale;
    EXPECT_TRUE(down.IsMissing()) << c.timeScale;
  }
}

}  // namespace
}  // namespace tether::testing
