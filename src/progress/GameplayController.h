#pragma once
// The level controller: one attempt at a level (lives, score, the level's coins), death and
// reload, pause, restart and home, and the completion flow up to the next scene.
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class Animator;
class AudioSource;
class Button;
class Text;

class GameplayController : public Component {
 public:
  /// The controller of the level played last; it stays readable after its scene is gone, which
  /// the shop relies on to read the milestone flags.
  static Instance<GameplayController> instance;

  int playerLives = 0;     ///< lives left in this attempt (1 at start)
  int playerScore = 0;     ///< score of the attempt; replaced by coins × 27 at completion
  int coins = 0;           ///< coins collected in this attempt (a scene may preset it)
  int nextSceneCount = 0;  ///< build number of the scene after this level
  bool canGo = false;      ///< the level exit is open (continue was pressed)
  bool clicked = false;    ///< the rewarded-video button was pressed for this level
  bool coinsDoubled = false;  ///< a watched video doubled this level's coins (once per level)
  bool reached1 = false, reached2 = false, reached3 = false, reached4 = false, reached5 = false;  ///< milestones 10..30
  bool reached6 = false;   ///< level 32 was won
  bool isGamePaused = false;  ///< the pause panel is up: taps and dashes leave time alone
  bool hasLevelBegan = false;
  bool demonstration = false;  ///< this attempt is played by the app's pilot, to show the way
  int demoOfferDeaths = 3;  ///< deaths in a row on a level before "Show me" is offered

  Ref<Text> coinsText;              ///< HUD coin counter
  Ref<GameObject> pausePanel;
  Ref<Animator> sceneTransitionan;  ///< trigger "End" plays the closing transition
  Ref<AudioSource> clickSound;
  Ref<GameObject> levelFinishedPanel;
  Ref<GameObject> threeStars;
  Ref<Text> showScoreAtTheEndOfLevelText;
  Ref<Text> endLvlcoinsText;
  Ref<Button> pauseBtn;
  Ref<AudioSource> winSound;
  Ref<AudioSource> doubleCoinsSound;
  Ref<GameObject> deathPanel;         ///< after repeated deaths: "Show me" or try again
  Ref<GameObject> pauseShowMeButton;  ///< the pause panel's "Show me", shown with the offer
  Ref<GameObject> demoBanner;         ///< marks a demonstration on screen

  void Start() override;
  void Update() override;
  /// Losing the focus in a level pauses it as the pause button does: the panel shows and the
  /// player resumes. A finished level (its pause button switched off) is left as it is.
  void OnApplicationFocus(bool hasFocus) override;

  void InitializeGameplayController();
  void UpdateGameplayController();

  /// An unprotected-hit report from a hazard: a shield, a mega dash or ULT absorbs it,
  /// otherwise the character dies and the level reloads.
  void PlayerDied();
  void PauseGame();
  void ResumeGame();
  void RestartCurrentLevelButton();
  void BackToHomeButton();
  void Die();
  void CreateInstance();
  void InitializeBricksAndPlayer();
  /// Whether the level controller of the scene has the game paused.
  static bool Paused();
  /// Whether this level offers a demonstration: enough deaths in a row, and a pilot to play.
  bool OffersDemonstration();
  /// "Show me": the level starts again from its beginning, played by the app's pilot.
  void ShowMe();
  /// The death panel's other choice: the level reloads for another attempt.
  void TryAgain();
  /// Ends a demonstration (its finish, a death, or the player's tap): the player's attempt
  /// starts again from the level's beginning.
  void EndDemonstration();
  void setHasLevelBegan(bool hasLevelBegan);

  // Completion (GameplayController.cpp, second half).
  Sequence LevelCompleted();
  void LvlCompleted();
  void PerfectPanelDisable();
  void NextLevel();
  void CoinAniamtion();
  void VideoADCompleted();

  Sequence DelayReload();
  Sequence ReloadAfterTransition();
  Sequence DemonstrationFinished();
  Sequence DelayHomeReload();
  Sequence WinSoundDelay();
  Sequence Lock();
  Sequence YouDidIt();
  Sequence DelayNextLevel();
  Sequence Delay();
  /// The coin-counter pulse: the text's scale rises to 1.2 and falls back to 1, a step a frame.
  static Sequence ScalePulse(Ref<Text> text);

 private:
  /// What the HUD counter shows: the level's coins, none during a demonstration.
  int ShownCoins() const;
  friend struct Registration<GameplayController>;

  void PlayClick();
  void FireEnd();
  /// Adds the attempt's coins to the progress and saves, once per finished attempt however
  /// many of the panels' buttons ask.
  void BankCoins();
  /// The level number of the scene's hook, 0 when there is none.
  int LevelNumber() const;
  /// Orders a load by build number; a number outside the build list goes back to the menu.
  void LoadSceneOrMenu(int buildIndex);

  std::vector<TemplateRef> players;  ///< player character templates, by the holder's selectedPlayer
  bool coinsBanked_ = false;  // this attempt's coins are in the progress already
  bool deathCounted_ = false;  // this attempt's death is in the streak already
};

}  // namespace tether
