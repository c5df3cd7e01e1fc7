/*
 * Builds a fresh world for each test and hands its parts out as raw pointers, so a test can set
 * state directly, call a handler or run frames, and then read the result. SetUp writes a temporary
 * project, loads its first scene, spawns the objects and wires the character's fields by hand. It
 * runs no frame itself: a derived fixture or the test calls Frame() once its own settings are in
 * place. The pointers refer to objects of the world and are invalid once TearDown has reset it.
 * The sound helpers share a mark in the audio history, so a test can count from a chosen moment.
 */
#pragma once
// A small level for the character's, the hook's and the camera's tests: a level controller,
// a camera with shake and ripple, an energy bar, the character with its hook, a ground strip
// on the "Ground" layer and two hinges.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"
#include "unit/platform/system/TempDirectory.h"
#include "unit/platform/scene/LevelFactsSupport.h"
#include "camera/CameraShakeController.h"
#include "camera/RippleEffect.h"
#include "grapple/grapplinggun.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "platform/core/Log.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Services.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/core/World.h"
#include "player/ManaBar.h"
#include "player/Player.h"
#include "progress/GameController.h"
#include "progress/GameplayController.h"

namespace tether::testing {

class LevelFixture : public ::testing::Test {
 protected:
  static constexpr float kBarWidth = 300;

  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    // The position in "layers" is the layer number: "Ground" is entry 1, which the ground strip
    // below uses.
    files.Write("project.json", {{"layers", {"Default", "Ground"}},
                                 {"tags", {"Untagged", "Player", "hinge", "Enemy"}},
                                 {"scenes", {"first", "second"}},
                                 {"fixedDeltaTime", 0.02}});
    // Both scenes are empty, so everything in the level is spawned by code, and a scene change
    // shows in the active scene's name.
    files.Write("scenes/first.json", {{"objects", nlohmann::json::array()}});
    files.Write("scenes/second.json", {{"objects", nlohmann::json::array()}});
    // Assets are referred to by file name ("puff"), while the object made from one carries the
    // name inside ("Puff"), which is what tests search for.
    files.Write("templates/puff.json", {{"name", "Puff"}});
    files.Write("templates/fallen.json", {{"name", "Fallen copy"}});
    files.Write("templates/gift.json", {{"name", "Gift"}});
    world = std::make_unique<World>(WorldSetup{files.Load(), dataDir.path.string(), 7});
    world->LoadSceneNow("first");
    // Replaces the project's 0.02 s step, so that a physics step is as long as a default frame.
    world->clock().SetFixedDeltaTime(1.0f / 60.0f);

    gameplay = world->Spawn("GameplayController")->AddComponent<GameplayController>();

    GameObject* cam = world->Spawn("Main Camera", {0, 0, -10});
    camera = cam->AddComponent<Camera>();
    shake = cam->AddComponent<CameraShakeController>();
    ripple = cam->AddComponent<RippleEffect>();

    // The strip is 1 high and centred at -1.5, so its top lies at -1 and a character at y 0 hangs
    // clear of it.
    GameObject* ground = world->Spawn("Ground", {0, -1.5f});
    ground->layer = 1;
    ground->AddComponent<BoxCollider2D>()->SetSize({400, 1});

    character = world->Spawn("Player", {0, 0});
    character->tag = "Player";
    body = character->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    box = character->AddComponent<BoxCollider2D>();
    sprite = character->AddComponent<SpriteRenderer>();
    trail = character->AddComponent<TrailRenderer>();
    line = character->AddComponent<LineRenderer>();
    player = character->AddComponent<Player>();
    hook = character->AddComponent<grapplinggun>();

    GameObject* bar = world->Spawn("Energy bar");
    GameObject* mask = world->Spawn("barMask", {}, bar);
    mask->AddComponent<RectTransform>()->sizeDelta = {kBarWidth, 20};
    world->Spawn("bar", {}, mask)->AddComponent<RawImage>();
    world->Spawn("edge", {}, bar)->AddComponent<RectTransform>();
    // The mask, strip and edge exist before ManaBar is added, so the bar is complete whenever it
    // first looks at them.
    manaBar = bar->AddComponent<ManaBar>();
    manaBar->player = player;

    doubleTapIcon = world->Spawn("Double tap icon");
    // Both icons start hidden, so an active icon in a test was shown by the code under test.
    doubleTapIcon->SetActive(false);
    holdIcon = world->Spawn("Hold icon");
    holdIcon->SetActive(false);
    dashSound = world->Spawn("Dash sound")->AddComponent<AudioSource>();
    dashSound->clip = {"dash"};

    // All of this is set before the first frame, because Player takes values over when it starts:
    // startDashTime, for instance, is its dash time left after that frame.
    player->rg = body;
    player->sr = sprite;
    player->trailRenderer = trail;
    player->manaBar = manaBar;
    player->camera = camera;
    player->grapplinggun = hook;
    player->doubleTapIcon = doubleTapIcon;
    player->holdIcon = holdIcon;
    player->dashSound = dashSound;
    player->speed = 6;
    player->dashSpeed = 30;
    player->startDashTime = 0.3f;
    player->minX = -100;
    player->maxX = 300;
    player->jumpForce = 9;
    // An unused jetpack: the frame step then leaves gravity (0) and the trail alone, so the
    // character floats where a test puts it.
    player->jetpackTimer = 100;
    player->deathEffect = {"puff"};
    player->hurtSound = {"hurt"};
    player->explosionSound = {"explosion"};

    hook->player = player;
    hook->Xforce = 12;
    // An ordinary later level; tests of the tutorial set its flag themselves.
    Facts(*world).level = 2;
  }

  // Also called in the middle of a test to get a new level; every object pointer dangles until
  // SetUp has assigned it again.
  void TearDown() override { world.reset(); }

  void Frame(double dt = kFrame) { world->RunFrame(dt); }
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  /// A press in one frame and its release in the next.
  void Tap(double dt = kFrame) {
    world->input().QueuePointer(true, {960, 540});
    Frame(dt);
    world->input().QueuePointer(false, {960, 540});
    Frame(dt);
  }
  // 100 is exactly full: the rules that need a full bar already refuse 99.9.
  void FillBar() { manaBar->mana.manaAmount = 100; }
  /// Plays of `clipName` on the world's audio device since set-up or the last ForgetPlays().
  int Plays(const std::string& clipName) const {
    const AudioDevice* audio = world->services().audio.get();
    if (!audio) return 0;
    const auto& history = audio->History();
    // Skips the records made before the mark: with 5 forgotten, counting starts at the sixth. The
    // history must therefore never be shorter than the mark.
    return static_cast<int>(std::count_if(history.begin() + static_cast<std::ptrdiff_t>(playsForgotten), history.end(),
                                          [&](const AudioDevice::PlayRecord& r) { return r.clip == clipName; }));
  }
  // Moves the mark to the end of the history instead of erasing records.
  void ForgetPlays() {
    const AudioDevice* audio = world->services().audio.get();
    playsForgotten = audio ? audio->History().size() : 0;
  }
  /// A hinge with a spring and a sprite (disabled, as hinges start hidden).
  GameObject* AddHinge(Vec3 at, bool withCracks = false) {
    GameObject* h = world->Spawn("Hinge", at);
    h->tag = "hinge";
    h->AddComponent<SpringJoint2D>();
    h->AddComponent<SpriteRenderer>()->SetEnabled(false);
    // The cracks are two children named "First" and "Second", hidden in the same way as the hinge.
    if (withCracks) {
      for (const char* name : {"First", "Second"}) {
        world->Spawn(name, at, h)->AddComponent<SpriteRenderer>()->SetEnabled(false);
      }
    }
    return h;
  }
  /// A trigger object with a tag, standing apart from the character.
  Collider2D* AddTrigger(const char* tag, Vec3 at = {50, 50}) {
    // The object is named after its tag. At the default place it is far from the character, so
    // only a direct OnTriggerEnter call makes contact.
    GameObject* o = world->Spawn(tag, at);
    o->tag = tag;
    auto* c = o->AddComponent<BoxCollider2D>();
    c->SetIsTrigger(true);
    return c;
  }

  ScratchAssets files;
  TempDirectory dataDir;
  // Declared after files and dataDir, so the world is destroyed before them even without TearDown.
  std::unique_ptr<World> world;
  GameplayController* gameplay = nullptr;
  Camera* camera = nullptr;
  CameraShakeController* shake = nullptr;
  RippleEffect* ripple = nullptr;
  GameObject* character = nullptr;
  Rigidbody2D* body = nullptr;
  BoxCollider2D* box = nullptr;
  SpriteRenderer* sprite = nullptr;
  TrailRenderer* trail = nullptr;
  LineRenderer* line = nullptr;
  Player* player = nullptr;
  grapplinggun* hook = nullptr;
  ManaBar* manaBar = nullptr;
  GameObject* doubleTapIcon = nullptr;
  GameObject* holdIcon = nullptr;
  AudioSource* dashSound = nullptr;
  std::size_t playsForgotten = 0;
};

}  // namespace tether::testing
