#pragma once
// The main menu, scene 0: four full-screen panels (main, levels, shop, settings) that slide in
// and out, the level buttons up to the highest unlocked level, the start of a level behind the
// closing transition, music on and off, the store page, quitting, and the finish panel once
// the last level has been won.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class Animator;
class AudioSource;
class Button;
class RectTransform;
class ShopSystem;
class Text;

class MainMenu : public Component {
 public:
  /// The menu that started most recently.
  static Instance<MainMenu> instance;

  // Panel positions, canvas units: a shown panel sits at the origin.
  static constexpr Vec2 kShown{0, 0};
  static constexpr Vec2 kMainParked{-1900, 0};
  static constexpr Vec2 kLevelsParked{1900, 0};
  static constexpr Vec2 kShopParked{0, -900};
  static constexpr Vec2 kSettingsParked{0, 900};
  static constexpr float kSlideSeconds = 0.25f;      ///< every panel tween, scaled
  static constexpr float kBeforeLoadSeconds = 0.5f;  ///< LevelSelect's wait, scaled
  /// The store link; the app's identifier follows it.
  static constexpr const char* kStoreLink = "market://details?id=";

  Ref<RectTransform> mainMenu, levelsMenu, shopMenu, settingsMenu;
  Ref<GameObject> sceneTransition;
  Ref<Animator> sceneTransitionan;  ///< trigger "End" plays the closing transition
  Ref<GameObject> finishPanel, creditsButton;
  std::vector<Ref<GameObject>> locks;       ///< shop lock overlays: Mega Dash, Shield, Disappear, Jetpack, ULT
  Ref<ShopSystem> shopp;                    ///< this menu's shop, for its coin text
  std::vector<Ref<Button>> levelButtons;    ///< element i opens level i + 1
  std::vector<Ref<GameObject>> levelLocks;  ///< element i drawn over a locked level button i
  Ref<Button> on, off;                      ///< music on, music off
  Ref<AudioSource> uiClick, levelClick, okay, adSound;
  /// What the music buttons play and stop when the run has no music manager.
  Ref<AudioSource> musicSource;
  std::string storeAppId;      ///< the app's identifier in the store link (a setting)
  bool rewardClicked = false;  ///< a rewarded video was asked for from the menu (the ads flow owns it)
  /// A message to the player (a level that cannot be opened): the box shown, its text written.
  Ref<GameObject> messageBox;
  Ref<Text> messageText;
  float messageSeconds = 5;  ///< how long a message shows, in real seconds

  void Start() override;
  void Update() override;

  void OpenLevelsMenu();
  void CloseLevelsMenu();
  void OpenShopMenu();
  void CloseShopMenu();
  void OpenSettingsMenu();
  void CloseSettingsMenu();
  /// Starts the level scene of that name behind the closing transition.
  void LevelSelect(std::string levelName);
  void PlayMusic();
  void StopMusic();
  void Rate();
  void QuitGame();
  /// Refreshes the shop's locks and coin text, and saves.
  void check();  // NOLINT: the name is the scene contract's
  void FinishP();
  /// The finish panel's close control.
  void CloseFinishPanel();

  Sequence Delay(std::string levelName);

  /// The highest selectable level ("levelAt", 1 when absent).
  int LevelAt();
  /// Shows `message` in the message box for messageSeconds.
  void ShowMessage(const std::string& message);

 private:
  friend struct Registration<MainMenu>;
  double messageShownUntil = 0;
  /// The source the music buttons start and stop: the music manager's.
  AudioSource* Music() const;
  /// Tweens the main panel and one other, each after its own delay.
  void Slide(Vec2 mainTo, float mainDelay, const Ref<RectTransform>& other, Vec2 otherTo, float otherDelay);
};

}  // namespace tether
