#include "level_objects/FireFlies.h"

#include "grapple/grapplinggun.h"
#include "level_objects/MotionRules.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LevelFacts.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/DashRules.h"
#include "player/ManaBar.h"
#include "player/Player.h"

namespace tether {

void FireFlies::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  Player* player = other.gameObject()->GetComponent<Player>();

  // Showing the big coin first matters: its creation resets the time scale to 1, and the
  // slow motion below must be the one that stays.
  if (bigCoin) bigCoin->SetActive(true);
  if (player) player->canDash = true;  // the hook stops attaching
  startBigCoinMovement = true;
  StartSequence(SlowMotion());
  if (LevelFacts::Tutorial() && player && player->doubleTapIcon) {
    player->doubleTapIcon->SetActive(true);  // the first level teaches the dash into the coin
  } else if (player) {
    StartSequence(DashHint(Ref<Player>(player)));  // later levels remind a player who waits at the coin
  }
  if (player) player->isDead = true;  // the ground run stops
  // No guard against a second entry: each one lays another end ground.
  if (!endGround.empty()) world().Instantiate(endGround.name, transform().position() + endGroundOffset);
  if (grapplinggun::instance) grapplinggun::instance->force = true;  // releases push no more
}

Sequence FireFlies::SlowMotion() {
  // Nothing here restores either value: the big coin and the end ground take over.
  world().clock().SetTimeScale(kSlowMotionScale);
  world().clock().SetFixedDeltaTime(motion::SlowMotionStepLength(world().clock().timeScale()));
  co_return;
}

Sequence FireFlies::DashHint(Ref<Player> player) {
  co_await WaitForSeconds{dashHintDelay};
  Player* p = player.Get();  // gone when the character died meanwhile
  if (!p || !p->doubleTapIcon || p->dashBarCompleted || !p->manaBar) co_return;
  if (dash::IsFull(p->manaBar->mana.manaAmount)) p->doubleTapIcon->SetActive(true);
}

Sequence FireFlies::PerfectPanelCreation() {
  co_await WaitForSeconds{timer};
  if (perfectPanel) perfectPanel->SetActive(true);
}

void FireFlies::StartPerfectPanelCreation() { StartSequence(PerfectPanelCreation()); }

TETHER_REGISTER(FireFlies, "FireFlies",
    .About("A level with a big coin carries this component on an active object named "
           "\"FireFlies StartWall\", tagged \"FireFlies\".")
    .Field("startBigCoinMovement", &FireFlies::startBigCoinMovement)
    .Doc("the finish already started")
    .Field("bigCoin", &FireFlies::bigCoin)
    .Doc("the hidden big coin object")
    .Field("endGround", &FireFlies::endGround)
    .Doc("template of the end ground")
    .Field("endGroundOffset", &FireFlies::endGroundOffset)
    .Doc("where the end ground appears, from this trigger, world units")
    .Field("timer", &FireFlies::timer)
    .Doc("seconds before perfectPanel shows")
    .Field("perfectPanel", &FireFlies::perfectPanel)
    .Doc("panel object shown by PerfectPanelCreation")
    .Field("dashHintDelay", &FireFlies::dashHintDelay)
    .Doc("game seconds at the finish without a dash before the double-tap hint shows (levels after the first)")
    .Operation("PerfectPanelCreation", &FireFlies::StartPerfectPanelCreation));

}  // namespace tether
