// The wrapping rope in a world: firing, wrapping on box corners and unwrapping from both
// sides, the same rope far from the origin, two corners, climbing and dropping.
#include "unit/grapple/SwingSceneFixture.h"

#include "grapple/RopeSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace tether {
namespace {

class Rope : public testing::SwingScene {
 protected:
  // A rope scene around `origin`: a ceiling box 10 m up (boxes never wrap), the character
  // at the origin, and its pivot.
  void Build(Vec2 at) {
    origin = at;
    GameObject* ceiling = world->Spawn("Ceiling", Vec3(origin + Vec2{0, 10}));
    ceiling->layer = 1;
    ceiling->AddComponent<BoxCollider2D>()->SetSize({40, 1});

    GameObject* anchor = world->Spawn("Anchor", Vec3(origin + Vec2{0, -30}));
    anchor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    pin = anchor->AddComponent<SpriteRenderer>();
    pin->SetEnabled(false);

    character = world->Spawn("Player", Vec3(origin));
    character->SetActive(false);  // comes to life with its fields set, as from a scene
    character->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    joint = character->AddComponent<DistanceJoint2D>();
    joint->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
    joint->SetMaxDistanceOnly(true);
    line = world->Spawn("Line", {}, character)->AddComponent<LineRenderer>();
    rope = character->AddComponent<RopeSystem>();
    rope->ropeRenderer = line;
    rope->ropeLayerMask = {"Ground"};
    rope->ropeHingeAnchor = anchor;
    rope->ropeJoint = joint;
    character->SetActive(true);
    camera->transform().SetPosition({origin.x, origin.y, -10});
    Frame();
  }
  void MoveTo(Vec2 local) {
    character->transform().SetPosition(Vec3(origin + local));
    Frame();
  }
  std::vector<Vec2> Local() const {
    std::vector<Vec2> out;
    for (Vec2 p : rope->positions()) out.push_back(p - origin);
    return out;
  }
  static void ExpectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, expected[i].x, 1e-3f) << i;
      EXPECT_NEAR(got[i].y, expected[i].y, 1e-3f) << i;
    }
  }

  Vec2 origin;
  GameObject* character = nullptr;
  RopeSystem* rope = nullptr;
  DistanceJoint2D* joint = nullptr;
  LineRenderer* line = nullptr;
  SpriteRenderer* pin = nullptr;
};

TEST_F(Rope, PressAttachesToWhatItStrikesAndAMissHidesTheLine) {
  Build({0, 0});
  PressAt({0, -5});  // nothing below within reach
  EXPECT_FALSE(rope->attached());
  EXPECT_FALSE(line->enabled());
  EXPECT_FALSE(joint->enabled());
  ReleasePointer();

  PressAt({0, 5});
  ASSERT_TRUE(rope->attached());
  ExpectPoints(Local(), {{0, 9.5f}});
  EXPECT_TRUE(joint->enabled());
  EXPECT_NEAR(joint->distance(), 9.5f, 1e-3f);
  EXPECT_TRUE(pin->enabled());
  // The pivot sits on the struck point at once, so the first step does not yank the character.
  EXPECT_NEAR(rope->ropeHingeAnchor->transform().position().y, 9.5f, 1e-3f);
  Frame();
  EXPECT_EQ(line->positionCount(), 2);  // the struck point and the character

  ReleasePointer();
  EXPECT_FALSE(rope->attached());
  EXPECT_TRUE(rope->positions().empty());
  EXPECT_FALSE(joint->enabled());
  EXPECT_FALSE(pin->enabled());
  EXPECT_TRUE(line->enabled());  // left on, with both points on the character
}

TEST_F(Rope, PressWhileAttachedIsIgnoredAndSoIsTheReleaseOfThatFrame) {
  Build({0, 0});
  PressAt({0, 5});
  ASSERT_TRUE(rope->attached());
  // A second press (the pointer went up and down within one frame's queue) changes nothing.
  world->input().QueuePointer(false, ScreenOf({0, 5}));
  world->input().QueuePointer(true, ScreenOf({0, 5}));
  Frames(3);
  EXPECT_TRUE(rope->attached());
}

// Wraps on a box beside the rope and unwraps when the character swings back; the mirror
// image, and both far from the origin, give the same rope.
class RopeWrap : public Rope, public ::testing::WithParamInterface<std::tuple<float, Vec2>> {};

TEST_P(RopeWrap, WrapsOnTheCornerAndUnwrapsOnTheWayBack) {
  const auto [s, at] = GetParam();
  Build(at);
  Rock(at + Vec2{2 * s, 4}, {1, 1});
  PressAt(at + Vec2{0, 5});
  ASSERT_TRUE(rope->attached());

  MoveTo({4 * s, 0});  // the rope now runs through the box: it wraps on the nearest corner
  ExpectPoints(Local(), {{0, 9.5f}, {3 * s, 3}});
  EXPECT_NEAR(joint->distance(), (Vec2{4 * s, 0} - Vec2{3 * s, 3}).Magnitude(), 1e-3f);
  EXPECT_EQ(line->positionCount(), 3);
  ASSERT_NE(rope->Marker(rope->positions().back()), nullptr);
  EXPECT_NE(*rope->Marker(rope->positions().back()), 0);  // the side is taken in the same frame

  MoveTo({4.2f * s, 0});  // still on the same side: stays wrapped
  EXPECT_EQ(rope->positions().size(), 2u);

  MoveTo({6 * s, 0});  // across the line from the anchor through the corner: unwraps
  ExpectPoints(Local(), {{0, 9.5f}});
  EXPECT_NEAR(joint->distance(), (Vec2{6 * s, 0} - Vec2{0, 9.5f}).Magnitude(), 1e-3f);
  EXPECT_NEAR(rope->ropeHingeAnchor->transform().position().y - at.y, 9.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(BothSidesNearAndFar, RopeWrap,
                         ::testing::Combine(::testing::Values(1.0f, -1.0f),
                                            ::testing::Values(Vec2{0, 0}, Vec2{1000, -500})));

// The rope hangs from the ceiling up to the left; the character comes round the box's
// right side and then under it.
TEST_F(Rope, WrapsOnTwoCornersAndUnwrapsTheLastOnTheWayBack) {
  Build({0, 0});
  Rock({2, 4}, {1, 1});
  PressAt({-3, 5});
  ExpectPoints(Local(), {{-5.7f, 9.5f}});
  MoveTo({4, 4});  // the rope crosses the box's right face: wraps on the top right corner
  ExpectPoints(Local(), {{-5.7f, 9.5f}, {3, 5}});
  MoveTo({4, 1});  // down the right side, still round that corner
  EXPECT_EQ(rope->positions().size(), 2u);
  MoveTo({0, 1});  // under the box: the rope crosses its bottom face
  ExpectPoints(Local(), {{-5.7f, 9.5f}, {3, 5}, {1, 3}});
  EXPECT_EQ(line->positionCount(), 4);

  MoveTo({0, 6});  // back up across the line through both corners: off the last one
  ExpectPoints(Local(), {{-5.7f, 9.5f}, {3, 5}});
  MoveTo({0, 6});  // still on the first corner's side
  EXPECT_EQ(rope->positions().size(), 2u);
}

TEST_F(Rope, WrappingBackOntoOneOfItsOwnPointsDropsTheRope) {
  // Points are the same point only when both float coordinates are equal; a wrap onto a
  // point the rope already holds (not the pivot itself) drops the whole rope that frame.
  Build({0, 0});
  Rock({2, 4}, {1, 1});
  PressAt({-3, 5});
  MoveTo({4, 4});
  MoveTo({4, 1});
  MoveTo({0, 1});
  ASSERT_EQ(rope->positions().size(), 3u);  // ..., (3, 5), (1, 3)
  // From the upper right the ray toward (1, 3) crosses the box nearest to (3, 5).
  MoveTo({4, 5.5f});
  EXPECT_FALSE(rope->attached());
  EXPECT_TRUE(rope->positions().empty());
  EXPECT_FALSE(joint->enabled());
}

TEST_F(Rope, ClimbingStaysBetweenTheShortestRopeAndTheReach) {
  Build({0, 0});
  rope->minRopeLength = 2;
  PressAt({0, 5});
  const float start = joint->distance();
  world->input().QueueAxis("Vertical", 0.5f);  // not a full push: nothing
  Frames(10);
  EXPECT_FLOAT_EQ(joint->distance(), start);
  world->input().QueueAxis("Vertical", 1);
  Frame();
  Frames(30);  // half a second at 3 m/s
  EXPECT_NEAR(joint->distance(), start - 1.5f, 0.06f);
  Frames(600);
  EXPECT_FLOAT_EQ(joint->distance(), 2);
  world->input().QueueAxis("Vertical", -0.1f);  // any pull down lets it out at full speed
  Frame();
  Frames(60);
  EXPECT_NEAR(joint->distance(), 5, 0.06f);
  Frames(600);
  EXPECT_FLOAT_EQ(joint->distance(), 20);
}

}  // namespace
}  // namespace tether
