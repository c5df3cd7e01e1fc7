// Bodies and colliders follow the transforms that code moves: roots, children, parents of
// bodies, re-parenting and rescaling, however many queries and steps come between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "unit/platform/physics/PhysicsTestScene.h"
#include "platform/physics/Physics2D.h"

namespace tether::test {
namespace {

class TransformSyncTest : public PhysicsScene {
 protected:
  GameObject* Make(const std::string& name, GameObject* parent, Vec2 local, bool body) {
    GameObject* o = world.Spawn(name, {}, parent);
    o->transform().SetLocalPosition({local.x, local.y, 0});
    if (body) o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    o->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.4f});
    all.push_back(o);
    if (body) selfHosted.push_back(o);
    return o;
  }

  // Where the box's corners are by the transforms alone.
  static Bounds2D Expected(const GameObject& o) {
    const Vec2 half = o.GetComponent<BoxCollider2D>()->size() * 0.5f;
    Bounds2D b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) b.Encapsulate(o.transform().TransformPoint({sx * half.x, sy * half.y, 0}).xy());
    }
    return b;
  }

  // Every collider where its transform says, as physics queries see it.
  void ExpectAllInPlace(const std::string& after) {
    for (GameObject* o : all) {
      const std::optional<Bounds2D> got = Physics2D::Bounds(*o->GetComponent<BoxCollider2D>());
      ASSERT_TRUE(got) << o->name << " after " << after;
      const Bounds2D want = Expected(*o);
      // Box2D rounds polygon corners by a hundredth.
      const float tol = 0.02f;
      EXPECT_NEAR(got->min.x, want.min.x, tol) << o->name << " after " << after;
      EXPECT_NEAR(got->min.y, want.min.y, tol) << o->name << " after " << after;
      EXPECT_NEAR(got->max.x, want.max.x, tol) << o->name << " after " << after;
      EXPECT_NEAR(got->max.y, want.max.y, tol) << o->name << " after " << after;
    }
  }

  std::vector<GameObject*> all;
  std::vector<GameObject*> selfHosted;  // carry their own body: free to move to another parent
  std::vector<GameObject*> scalable;
};

TEST_F(TransformSyncTest, RandomMovesByCodeKeepEveryColliderWhereItsTransformIs) {
  // Kinematic roots, each with a collider on a child (on the root's body), a child with a body
  // of its own whose child has a collider on that body, and a lone child body; static roots with
  // a static child. Only leaves are rescaled and nothing is put under them: a rescaled parent
  // does not reshape the colliders below it.
  for (int i = 0; i < 4; ++i) {
    const std::string n = "R" + std::to_string(i);
    GameObject* root = Make(n, nullptr, {i * 3.0f, 0}, true);
    GameObject* sub = Make(n + "/b", root, {-0.5f, 1.0f}, true);
    scalable.push_back(Make(n + "/c", root, {0.5f, 0.5f}, false));
    scalable.push_back(Make(n + "/b/g", sub, {0.3f, -0.4f}, false));
    scalable.push_back(Make(n + "/s", root, {0.8f, -0.6f}, true));
  }
  for (int i = 0; i < 2; ++i) {
    const std::string n = "S" + std::to_string(i);
    GameObject* root = Make(n, nullptr, {i * 3.0f, -4}, false);
    selfHosted.push_back(root);
    selfHosted.push_back(Make(n + "/c", root, {0, 1}, false));  // a static body of its own
  }
  ExpectAllInPlace("building");
  std::vector<GameObject*> parents;
  for (GameObject* o : all) {
    if (std::find(scalable.begin(), scalable.end(), o) == scalable.end()) parents.push_back(o);
  }

  std::mt19937 rng(20261224);
  auto pick = [&](const std::vector<GameObject*>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
  };
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int op = 0; op < 400; ++op) {
    std::string what;
    switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
      case 0: {
        GameObject* o = pick(all);
        o->transform().SetPosition({real(-8, 8), real(-8, 8), 0});
        what = "moving " + o->name;
        break;
      }
      case 1: {
        GameObject* o = pick(all);
        o->transform().SetRotation(real(-180, 180));
        what = "turning " + o->name;
        break;
      }
      case 2: {
        GameObject* o = pick(scalable);
        const float s = real(0.5f, 2);
        o->transform().SetLocalScale({s, s, 1});
        what = "rescaling " + o->name;
        break;
      }
      case 3: {
        GameObject* o = pick(selfHosted);
        GameObject* to = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? nullptr : pick(parents);
        const bool keep = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
        o->SetParent(to, keep);
        what = "re-parenting " + o->name + " to " + (to ? to->name : "the root") + (keep ? " in place" : "");
        break;
      }
      default:
        world.RunFrame(1.0 / 60);
        what = "a frame";
        break;
    }
    ExpectAllInPlace(what + " (step " + std::to_string(op) + ")");
    if (HasFatalFailure() || HasFailure()) return;
  }
}

TEST_F(TransformSyncTest, ReparentingWithoutKeepingThePlaceMovesTheBody) {
  GameObject* holder = Make("Holder", nullptr, {5, 2}, true);
  holder->transform().SetRotation(90);
  holder->transform().SetLocalScale({2, 2, 1});
  GameObject* body = Make("Body", holder, {1, 0}, true);  // at (5, 4) in the world, twice its size
  ExpectAllInPlace("building");
  body->SetParent(nullptr, false);  // its local (1, 0) is now its world place, at its own size
  ExpectAllInPlace("leaving the holder");
  EXPECT_NEAR(Body(body).position().x, 1, 1e-4f);
  EXPECT_NEAR(Body(body).position().y, 0, 1e-4f);
  body->SetParent(holder, false);
  ExpectAllInPlace("joining the holder again");
  EXPECT_NEAR(Body(body).position().x, 5, 1e-4f);
  EXPECT_NEAR(Body(body).position().y, 4, 1e-4f);
}

TEST_F(TransformSyncTest, TeleportsReachTriggersAndPhysicsWritesMoveOnlyWhatHangsBelow) {
  auto* log = Box("Zone", {10, 0}, {2, 2}, true)->AddComponent<TriggerLog>();
  GameObject* ball = Ball("Ball", {0, 0});
  Body(ball).SetGravityScale(0);
  GameObject* faller = Ball("Faller", {-10, 0});
  Make("Rider", faller, {0, 1}, true);
  RunSeconds(0.2);
  ball->transform().SetPosition({10, 0, 0});
  RunSeconds(0.1);
  EXPECT_EQ(log->Count("Enter Ball"), 1);

  ExpectAllInPlace("the fall");  // the rider's body follows the faller's
  RunSeconds(0.05);

  // The faller's simulated poses are written back every step, yet it is not listed as moved;
  // the rider on it is, since its place follows the faller's.
  std::vector<std::string> listed;
  world.TakeWatchedMoves([&](GameObject& o) { listed.push_back(o.name); });
  EXPECT_LT(faller->transform().position().y, -0.01f);
  EXPECT_EQ(listed, std::vector<std::string>{"Rider"});
}

}  // namespace
}  // namespace tether::test
