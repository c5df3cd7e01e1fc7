// The character's contact rules: what each tagged trigger does to it and to the level.
#include "unit/player/LevelFixture.h"
#include "level_objects/Enemy.h"

namespace tether {
namespace {

// Most tests here pass a distant trigger straight to OnTriggerEnter, so the handler runs exactly
// when called. The flip zone and exit tests put the trigger by the character instead and let the
// frames find the contact.
class PlayerContacts : public testing::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Frame();  // starts everything
  }
};

TEST_F(PlayerContacts, JumperOnTheTutorialThrowsUpShowsTheHoldIconAndSlowsTime) {
  testing::Facts(*world).tutorial = true;
  // Starts at the opposite of the expected value, so the check below proves that the contact set
  // it.
  hook->canPlay = false;
  body->SetVelocity({4, -20});
  Collider2D* jumper = AddTrigger("jumper");
  const Ref<GameObject> jumperObject(jumper->gameObject());  // tells "gone" without touching freed memory
  player->OnTriggerEnter(*jumper);
  EXPECT_TRUE(hook->canPlay);
  // The 9 is the fixture's jumpForce; it replaces the fall of -20 rather than being added to it.
  EXPECT_EQ(body->velocity(), (Vec2{4, 9}));  // horizontal kept, vertical replaced
  EXPECT_TRUE(holdIcon->activeSelf());
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 0.25f);
  EXPECT_FLOAT_EQ(world->clock().fixedDeltaTime(), 0.025f);

  Frames(10);  // 1/6 real s = 1/24 scaled s
  EXPECT_TRUE(jumperObject);
  // 70 frames are 1.17 real s. At a quarter speed 0.25 scaled s take one real second, so time went
  // back to normal at about frame 60.
  Frames(60);  // past 0.25 scaled s: time is back to normal
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 1.0f);
  // From about frame 60 on a frame counts in full: 0.25 s plus 50 frames makes 1.08 scaled s, past
  // the jumper's 0.5 s but short of the icon's 2 s.
  Frames(40);  // past 0.5 scaled s: the jumper is gone
  EXPECT_TRUE(jumperObject.IsMissing());
  EXPECT_TRUE(holdIcon->activeSelf());
  Frames(120);  // 2 s after the contact the icon goes again
  EXPECT_FALSE(holdIcon->activeSelf());
  // Nothing restored the step length, and it survives a scene load.
  world->LoadScene("second");
  // The load asked for above is carried out during a frame, so the name is read only after one.
  Frame();
  EXPECT_EQ(world->activeSceneName(), "second");
  EXPECT_FLOAT_EQ(world->clock().fixedDeltaTime(), 0.025f);
}

TEST_F(PlayerContacts, JumperOnLaterLevelsShowsNoIcon) {
  hook->canPlay = false;
  player->OnTriggerEnter(*AddTrigger("jumper"));
  EXPECT_TRUE(hook->canPlay);
  EXPECT_FALSE(holdIcon->activeSelf());
}

TEST_F(PlayerContacts, JumpingGroundGoesTheWayTheSpriteFaces) {
  player->XgroundJumpingForce = 5;
  player->YgroundJumpingForce = 7;
  player->jumpEffect = {"puff"};
  sprite->flipX = true;
  player->OnTriggerEnter(*AddTrigger("Jumping Ground"));
  // flipX means facing left, which turns the horizontal force of 5 into -5; the vertical 7 is not
  // mirrored.
  EXPECT_EQ(body->velocity(), (Vec2{-5, 7}));
  GameObject* puff = world->Find("Puff");
  ASSERT_NE(puff, nullptr);
  EXPECT_NEAR(puff->transform().position().y, character->transform().position().y - 0.3f, 1e-5f);
}

// Despite its name, canDash being true means that the hook is switched off: the death line sets it
// and the life line clears it.
TEST_F(PlayerContacts, DeathLineAndLifeLineSwitchTheHook) {
  player->OnTriggerEnter(*AddTrigger("Death Line"));
  EXPECT_TRUE(player->canDash);
  player->OnTriggerEnter(*AddTrigger("Life Line"));
  EXPECT_FALSE(player->canDash);
}

// The same contact is made twice, with 99.9 and with 100 energy. The flags are checked after the
// first, which shows that finishing the level does not depend on a full bar; only hiding the icon
// does.
TEST_F(PlayerContacts, EndGroundDetectFinishesTheLevel) {
  testing::Facts(*world).tutorial = true;
  manaBar->mana.manaRegenAmount = 0;
  doubleTapIcon->SetActive(true);
  manaBar->mana.manaAmount = 99.9f;  // not full: the icon stays
  player->OnTriggerEnter(*AddTrigger("EndGroundDetect"));
  EXPECT_TRUE(doubleTapIcon->activeSelf());
  EXPECT_TRUE(hook->stopmvt);
  EXPECT_TRUE(player->canGo);
  EXPECT_TRUE(player->canDash);
  EXPECT_TRUE(player->lvlf);
  EXPECT_FALSE(trail->enabled());
  FillBar();
  player->OnTriggerEnter(*AddTrigger("EndGroundDetect"));
  EXPECT_FALSE(doubleTapIcon->activeSelf());
}

TEST_F(PlayerContacts, EndLvlLeadsOnOnlyOnceTheControllerOpenedTheExit) {
  Collider2D* exit = AddTrigger("End Lvl");
  gameplay->canGo = false;
  player->OnTriggerEnter(*exit);
  // Two seconds leave room for a delayed load, so an unchanged scene means that the contact was
  // refused.
  Frames(120);
  EXPECT_EQ(world->activeSceneName(), "first");
  gameplay->canGo = true;
  player->OnTriggerEnter(*exit);  // the character may enter again later
  Frames(120);
  EXPECT_EQ(world->activeSceneName(), "second");
}

// The exit's contact begins once. A character that stood in it, or that dashes carried past it
// and off the end ground, before Continue opened it still leaves, and only once.
struct ExitCase { const char* what; float exitAhead; bool leaves; };
// exitAhead is the exit's distance to the right of the character: 0 puts the character in it, -8
// leaves the exit behind, and 8 keeps it still ahead.
class ExitAfterContinue : public PlayerContacts, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitAfterContinue, LeavesFromInOrPastTheExitOnly) {
  const Vec3 at = character->transform().position();
  // The exit hangs 13 units right of its ground's origin in every case: with exitAhead -8 the
  // ground is at -21 and the exit at -8, relative to the character.
  GameObject* ground = world->Spawn("End ground", at + Vec3{GetParam().exitAhead - 13, -1.5f, 0});
  Collider2D* exit = AddTrigger("End Lvl", at + Vec3{GetParam().exitAhead, 0, 0});
  exit->gameObject()->SetParent(ground);
  // Set by hand here; in play the "EndGroundDetect" contact sets it.
  player->lvlf = true;
  gameplay->canGo = false;
  // In the "InIt" case the contact begins during these frames, while the exit is shut, so it
  // cannot begin afresh later.
  Frames(30);
  EXPECT_EQ(world->activeSceneName(), "first") << "the exit is shut";
  // Only the flag changes. The character floats where it was, so leaving must come from its place
  // and not from a new contact.
  gameplay->canGo = true;  // Continue
  Frames(120);
  EXPECT_EQ(world->activeSceneName(), GetParam().leaves ? "second" : "first");
}

// The generator puts `what` into the test's name, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Places, ExitAfterContinue,
                         ::testing::Values(ExitCase{"InIt", 0, true}, ExitCase{"PastIt", -8, true},
                                           ExitCase{"BeforeIt", 8, false}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.what); });

class EnemyRows : public PlayerContacts {
 protected:
  void SetUp() override {
    PlayerContacts::SetUp();
    GameObject* e = world->Spawn("Enemy", {80, 0});
    e->tag = "Enemy";
    enemy = e->AddComponent<Enemy>();
    enemy->gift = {"gift"};
    // The enemy was added after the base fixture's frame, so it needs one of its own to start.
    Frame();
  }
  int Gifts() const {
    int n = 0;
    // An object marked for destruction can still be listed until the frame ends, so such gifts are
    // left out.
    for (GameObject* o : world->AllObjects()) n += o->name == "Gift" && !o->IsDestroyed();
    return n;
  }
  Enemy* enemy = nullptr;
};

TEST_F(EnemyRows, EachProtectionRowRewardsAndDestroysTheEnemy) {
  struct Case { bool mega, shield; int rewards; };
  // Each protection pays separately: with both flags set one contact gives two gifts and two
  // explosions, and with neither the touched object stays.
  for (const Case c : {Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 2}, Case{false, false, 0}}) {
    ForgetPlays();
    for (GameObject* o : world->AllObjects()) {
      if (o->name == "Gift") world->Destroy(o);
    }
    // Completes the removal of the previous case's gifts before new ones are counted.
    Frame();
    // A bare tagged object without an Enemy component; the gift template is set only on the enemy
    // at x 80.
    Collider2D* touched = AddTrigger("Enemy");
    const Ref<GameObject> touchedObject(touched->gameObject());
    player->megaDash = c.mega;
    player->isShield = c.shield;
    player->OnTriggerEnter(*touched);
    Frame();
    EXPECT_EQ(Gifts(), c.rewards) << c.mega << c.shield;
    EXPECT_EQ(Plays("explosion"), c.rewards) << c.mega << c.shield;
    EXPECT_EQ(touchedObject.IsMissing(), c.rewards > 0) << c.mega << c.shield;
    // This side clears neither flag: the enemy's own handler and the controller do.
    EXPECT_EQ(player->megaDash, c.mega);
    EXPECT_EQ(player->isShield, c.shield);
  }
}

TEST_F(PlayerContacts, FallenSpikeDropsAnUpsideDownCopyTwelveUnitsAbove) {
  player->fSpike = {"fallen"};
  Collider2D* trigger = AddTrigger("Fallen Spike");
  const Ref<GameObject> triggerObject(trigger->gameObject());
  player->OnTriggerEnter(*trigger);
  Frame();
  GameObject* copy = world->Find("Fallen copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->transform().position().y - character->transform().position().y, 12.0f, 0.05f);
  // Brings either sign of a half turn to 180: -180 + 360 is 180, and 180 + 360 = 540 leaves 180.
  EXPECT_NEAR(std::fmod(copy->transform().rotation() + 360.0f, 360.0f), 180.0f, 1e-3f);
  EXPECT_TRUE(triggerObject.IsMissing());
}

TEST_F(PlayerContacts, FlipZonesActOnceAndSwitchTheirObjects) {
  auto* bbg = world->Spawn("Flip sound")->AddComponent<AudioSource>();
  bbg->clip = {"flip"};
  player->bbg = bbg;
  GameObject* flipButton = world->Spawn("flipb");
  flipButton->SetActive(false);
  player->flipb = flipButton;
  // Entries 0 to 11 start active and entry 12 inactive, the reverse of what "Flip" must leave, so
  // every entry has to change.
  for (int i = 0; i < 13; ++i) player->objects.emplace_back(world->Spawn("o" + std::to_string(i)));
  for (int i = 0; i < 32; ++i) {
    GameObject* e = world->Spawn("e" + std::to_string(i));
    // Only entry 30 starts active; "FlipA" must turn all 32 round.
    e->SetActive(i == 30);
    player->Eobjects.emplace_back(e);
  }
  player->objects[12]->SetActive(false);

  // Through the physics: the zone sits on the character, the character leaves and comes back.
  Collider2D* flip = AddTrigger("Flip", character->transform().position());
  Frames(2);
  EXPECT_TRUE(sprite->flipX);
  EXPECT_FALSE(flip->enabled());
  EXPECT_TRUE(flipButton->activeSelf());
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(player->objects[i]->activeSelf()) << i;
  EXPECT_TRUE(player->objects[12]->activeSelf());
  // Leaving and coming back would be a new contact, but the zone has disabled its collider, so the
  // sound count stays at 1.
  character->transform().SetPosition({30, 0});
  Frames(2);
  character->transform().SetPosition(flip->transform().position());
  Frames(2);
  EXPECT_EQ(bbg->plays, 1);

  // 0.2 units off still overlaps the character, so the physics reports this contact as well.
  Collider2D* back = AddTrigger("FlipA", character->transform().position() + Vec3{0.2f, 0});
  Frames(2);
  EXPECT_FALSE(sprite->flipX);
  EXPECT_FALSE(back->enabled());
  EXPECT_TRUE(flipButton->activeSelf());  // stays for the rest of the scene
  for (int i = 0; i < 32; ++i) EXPECT_EQ(player->Eobjects[i]->activeSelf(), i != 30) << i;
  EXPECT_EQ(bbg->plays, 2);
}

// The list holds 5 entries instead of the full 13. Those present are switched off, and the sprite
// still turns, so a short list does not cancel the rest of the contact.
TEST_F(PlayerContacts, ShortFlipListEndsTheRowAtTheFirstMissingEntry) {
  for (int i = 0; i < 5; ++i) player->objects.emplace_back(world->Spawn("o" + std::to_string(i)));
  player->OnTriggerEnter(*AddTrigger("Flip"));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(player->objects[i]->activeSelf()) << i;
  EXPECT_TRUE(sprite->flipX);
}

TEST_F(PlayerContacts, TimedIconsAndTrail) {
  player->OnTriggerEnter(*AddTrigger("DoubleTap"));
  EXPECT_TRUE(doubleTapIcon->activeSelf());
  player->OnTriggerEnter(*AddTrigger("tr"));
  // Both contacts happen at the same moment: 65 frames are 1.08 s and 130 are 2.17 s, each just
  // past its limit.
  Frames(65);
  EXPECT_FALSE(trail->enabled());  // the trail goes 1 s after "tr"
  Frames(65);
  EXPECT_FALSE(doubleTapIcon->activeSelf());  // and the icon 2 s after "DoubleTap"
}

TEST_F(PlayerContacts, UnknownTagsDoNothing) {
  const Vec2 v = body->velocity();
  player->OnTriggerEnter(*AddTrigger("Untagged"));
  player->OnTriggerEnter(*AddTrigger("jumper "));  // tags compare exactly
  EXPECT_EQ(body->velocity(), v);
  EXPECT_FALSE(player->canDash);
}

}  // namespace
}  // namespace tether
