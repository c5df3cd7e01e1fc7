#pragma once
// The level's character: it runs along the ground, stays inside the level's bounds, dashes on a
// double tap, reacts to the tagged triggers it meets and takes the final blow when it dies.
//
// One class in four files: Player.cpp (start, frame and physics steps, Damage, CanRun),
// PlayerDash.cpp (the dash step), PlayerContacts.cpp (the contact rules) and
// PlayerPowerUps.cpp (the power-up buttons and the jetpack step).
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"
#include "player/DashRules.h"

namespace tether {

template <class C>
struct Registration;

class Animator;
class AudioSource;
class BoxCollider2D;
class Camera;
class Collider2D;
class Ghost;
class ManaBar;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
class grapplinggun;  // NOLINT: the hook's class name is part of the scene contract

class Player final : public Component {
 public:
  /// The character of the loaded level; missing in the menu and once Damage destroyed it.
  static Instance<Player> instance;
  /// Longest gap between two presses that still makes a double tap, seconds.
  static constexpr float doubleClickTime = 0.2f;

  // --- Run, bounds and body ------------------------------------------------------------
  bool isUlt = false;           ///< the ULT power runs; the level controller spares the character
  float speed = 0;              ///< ground run velocity, world units/s, given every physics step
  Ref<Rigidbody2D> rg;          ///< the character's body
  float jumpForce = 0;          ///< vertical velocity of a "jumper", world units/s
  Ref<Animator> an;             ///< receives "run", "jump" and "dash"
  Ref<Collider2D> cl;           ///< ground probe, found when the character starts
  bool isDead = false;          ///< the ground run is stopped (set at the fireflies)
  float minX = 0, maxX = 0;     ///< allowed x range while canGo is clear, world units
  bool canGo = false;           ///< the bounds are off (the level's end was reached)
  bool right = false, left = false;  ///< running direction, read by the hook's release push
  bool lvlf = false;            ///< the level has been finished

  // --- Dash ------------------------------------------------------------------------------
  float dashSpeed = 0;          ///< dash velocity, world units/s
  float startDashTime = 0;      ///< length of a dash, seconds (0.22 after a mega dash)
  Ref<TrailRenderer> trailRenderer;
  float lastClickTime = 0;      ///< scaled game time of the last press seen while idle, seconds
  TemplateRef dashEffect;       ///< spawned every dash frame
  Ref<ManaBar> manaBar;         ///< the dash energy bar
  bool dashBarCompleted = false;  ///< a dash runs; the bar takes its cost
  bool canDash = false;         ///< while set the hook ignores the pointer (it does not gate the dash)
  Ref<SpriteRenderer> sr;       ///< the sprite; flipped means facing left
  bool megaDash = false;        ///< the running dash destroys enemies instead of dying
  Ref<Camera> camera;           ///< places the dash ripple on the screen
  bool stopDash = false;        ///< double taps start no dash while set

  // --- Jumps, effects and contacts ----------------------------------------------------------
  float XgroundJumpingForce = 0, YgroundJumpingForce = 0;  ///< "Jumping Ground" velocity, world units/s
  TemplateRef jumpEffect;       ///< ground jumps and jetpack puffs
  TemplateRef deathEffect;      ///< death, disappear and beaten enemies
  TemplateRef fSpike;           ///< dropped by a "Fallen Spike"
  Ref<tether::grapplinggun> grapplinggun;  ///< the scene's hook (field named after its class)

  // --- Power-ups ------------------------------------------------------------------------------
  bool isShield = false;        ///< the shield is up
  Ref<GameObject> shield;       ///< the visible shield
  float jetpackTimer = 0;       ///< jetpack time left, seconds
  float Yincriment = 0;         ///< jetpack climb, world units per frame
  float maxY = 0;               ///< the jetpack climbs only below this height, world units
  bool startJetpack = false;    ///< the jetpack runs
  Ref<GameObject> jetpack, fJetpack;  ///< jetpack drawn facing right / left
  Ref<GameObject> jetpackB;     ///< hidden while the jetpack timer is out
  float Xdisappear = 0;         ///< length of the disappear jump, world units
  Ref<Ghost> ghost;             ///< after-image trail
  Ref<GameObject> shieldogbj, disappearobj, jetpackobj, ultobj;  ///< HUD power-up buttons
  Ref<GameObject> ult;          ///< shown while the ULT power runs

  // --- Sounds ---------------------------------------------------------------------------------
  Ref<AudioSource> dashSound, jumpSound, bigCoinSource, jetsound, df, ultsound, bbg;
  SoundRef hurtSound, bigCoinSound, explosionSound;

  // --- Rumble (strength 0..1, seconds; the player can turn rumble off) ------------------------
  float deathRumble = 0.8f, deathRumbleTime = 0.35f;
  float dashRumble = 0.45f, dashRumbleTime = 0.15f;
  float bigCoinRumble = 0.6f, bigCoinRumbleTime = 0.2f;

  // --- Tutorial icons and flip zones --------------------------------------------------------
  Ref<GameObject> holdIcon, doubleTapIcon;
  Ref<GameObject> blackBG, flipb, pp, pauseB, coinsB;
  std::vector<Ref<GameObject>> objects;   ///< switched by "Flip" (indices 0..12)
  std::vector<Ref<GameObject>> Eobjects;  ///< switched by "FlipA" (indices 0..31)

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider2D& other) override;

  /// The final blow, after the level controller has taken a life.
  void Damage();
  /// Back to running (bound by scenes to an animation event or a control).
  void CanRun();

  // Dash (PlayerDash.cpp).
  /// The dash step: watches for double taps while idle, ends a dash that ran out, or moves
  /// the running dash one frame.
  void Dash();
  Sequence DashDelay();
  void DontDash();
  void CanDash();
  Sequence CanDashAgain();

  // Contact sequences (PlayerContacts.cpp).
  Sequence DoubleTapDelay();
  Sequence IconDelay();
  Sequence SlowMo();
  Sequence TrailDisable();

  // Power-ups (PlayerPowerUps.cpp): the HUD buttons shown at start, their actions and sequences.
  void ShieldB();
  void JetPackB();
  void DisappearB();
  void ULTB();
  /// One frame of jetpack flight while "Fire1" is held.
  void ActivateJetPackUP();
  /// Shield button: the shield is up until it absorbs one death or one enemy.
  void ActivateShield();
  /// Jetpack button: the flight starts; the hook is off until Counting ends.
  void Jetpack();
  /// Disappear button: gone for one real second, reappearing Xdisappear ahead.
  void AcivateDisappearEffect();
  /// ULT button: 10 s in which hazards cannot kill the character.
  void ULT();
  Sequence Counting();
  Sequence Delay();
  Sequence DelayNigative();
  Sequence wow();  // NOLINT: the sequence's name is part of the scene contract

  /// Length of the ULT power, scaled seconds.
  static constexpr float kUltSeconds = 10.0f;
  /// The hook stays off this long after the jetpack button, scaled seconds.
  static constexpr float kJetpackHookOffSeconds = 5.0f;
  /// How long the character stays gone, real seconds.
  static constexpr float kDisappearSeconds = 1.0f;
  /// True while the disappear power has the character hidden.
  bool isGone() const { return gone; }

  int dashDirection() const { return direction; }
  float dashTimeLeft() const { return dashTime; }

 private:
  friend struct Registration<Player>;

  void Shake(float lengh, float power) const;
  void SpawnAt(const TemplateRef& what, Vec3 at, float rotation = 0) const;
  void ApplyTrail(dash::TrailKind kind) const;
  /// Delay and DelayNigative: vanish, jump `dx` along x, come back a real second later.
  Sequence DisappearJump(float dx);
  /// The frame step's end of a jetpack flight.
  void EndJetpackFlight();
  /// Leaves the level once the exit is open and the character is in it or beyond it.
  void LeaveThroughExit();
  /// Whether the character stands in an exit ("End Lvl") or has passed it.
  bool AtOrPastExit() const;

  float dashTime = 0;           ///< time left in the running dash, seconds
  int direction = 0;            ///< 0 idle, 1 dashing left, 2 dashing right
  Ref<BoxCollider2D> bcl;       ///< the box collider on the character's own object
  bool gone = false;            ///< the disappear power hides the character
  bool hookOffOver = false;     ///< the jetpack's Counting has ended in this scene
  bool exitTaken_ = false;      // NextLevel was called: the exit leads on once
};

}  // namespace tether
