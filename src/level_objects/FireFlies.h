#pragma once
// The trigger that starts a level's finish: it reveals the big coin, slows time, stops the
// character's run and hook, and lays the end ground ahead.
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"

namespace tether {

class Player;

class FireFlies final : public Component {
 public:
  /// Time scale of the fireflies' slow motion.
  static constexpr float kSlowMotionScale = 0.5f;

  bool startBigCoinMovement = false;  ///< the finish has started; the big coin moves from then on
  Ref<GameObject> bigCoin;            ///< the big coin, hidden until the finish starts
  TemplateRef endGround;              ///< spawned at the finish
  Vec3 endGroundOffset{11, -4, 0};    ///< where the end ground appears, from this trigger, world units
  float timer = 0;                    ///< seconds of game time before `perfectPanel` shows
  Ref<GameObject> perfectPanel;       ///< shown by PerfectPanelCreation
  /// Game seconds (the finish runs in slow motion) a player may wait at the big coin without
  /// dashing before the double-tap hint shows; the first level shows it at once.
  float dashHintDelay = 1.5f;

  void OnTriggerEnter(Collider2D& other) override;

  /// Waits `timer` scaled seconds, then shows `perfectPanel`. Nothing starts it by default;
  /// scenes may bind it.
  Sequence PerfectPanelCreation();
  void StartPerfectPanelCreation();

 private:
  Sequence SlowMotion();
  Sequence DashHint(Ref<Player> player);
};

}  // namespace tether
