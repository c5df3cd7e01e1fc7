#pragma once
// The grappling hook on the character: a press hooks the nearest hinge with its spring, the
// line shows while held, a release lets go with a push; where the level says hinges break
// (LevelFacts, from level 26 on), held hinges crack and break. `Level` shows the level number.
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class Animator;
class AudioSource;
class LineRenderer;
class Player;
class Rigidbody2D;
class SpringJoint2D;
class SpriteRenderer;
class TrailRenderer;
class Transform;

class grapplinggun final : public Component {  // NOLINT: the class name is part of the scene contract
 public:
  /// The scene's hook.
  static Instance<grapplinggun> instance;

  Ref<Rigidbody2D> _rigidbody2D;    ///< the character's body, fetched at start
  Ref<LineRenderer> _lineRenderer;  ///< 0 points when free, 2 while attached
  Ref<GameObject> _closest;         ///< the hinge grabbed last (kept after release)
  Ref<SpringJoint2D> _springJoint2D;  ///< the grabbed hinge's spring
  Ref<TrailRenderer> trailRenderer;
  Ref<Player> player;
  Ref<SpriteRenderer> sr;           ///< the grabbed hinge's sprite, shown while held
  Ref<SpriteRenderer> srchildren;   ///< hidden when the hinge breaks
  Ref<SpriteRenderer> srF, srS;     ///< the two crack stages, children "First" and "Second"
  Ref<Animator> an;                 ///< receives "idle" on every accepted press
  float Xforce = 0;                 ///< horizontal release speed, world units/s
  float Timer = 5;                  ///< seconds before a held hinge breaks (where hinges break)
  /// The 1-based level this scene represents: taken from the scene's LevelFacts at start when
  /// it has them (they are what the game reads), else kept as the data set it.
  int Level = 1;
  bool clicked = false;             ///< a hinge is held
  TemplateRef effect;               ///< spawned where a hinge breaks
  bool stopmvt = false;             ///< the level end was reached: no release push
  bool canPlay = true;              ///< presses are taken only while set
  Ref<AudioSource> hookSound;
  Ref<GameObject> pausePanel;
  bool force = false;               ///< the fireflies were reached: no release push

  void Start() override;
  void Update() override;

  /// The transform of the hinge nearest in three dimensions, the earliest on ties; nullptr
  /// for none.
  Transform* GetClosestHinge(const std::vector<GameObject*>& hinges) const;

 private:
  friend struct Registration<grapplinggun>;
  void Press();
  void Hold();
  void Wear();
  void Release();
};

}  // namespace tether
