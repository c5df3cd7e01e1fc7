#pragma once
// The shop's second tab: looks for the character (PlayerSkin), bought with coins and chosen here.
// The first look is owned from the start; a look that is owned is put on with one tap, one that is
// not asks for a confirmation on the shop's buy panel when the coins are there.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class AudioSource;
class Button;
class GameObject;
class Text;

class SkinShop final : public Component {
 public:
  std::vector<std::string> names;           ///< per look
  std::vector<int> prices;                  ///< per look, coins
  std::vector<Ref<Text>> stateTexts;        ///< per look: "In use", "Owned" or its price
  Ref<GameObject> powerUpsTab, looksTab;    ///< the tabs' contents; one shows at a time
  Ref<GameObject> powerUpsMark, looksMark;  ///< what marks the open tab
  Ref<Text> coinText;                       ///< the shop's coin balance
  Ref<GameObject> buyPanel;                 ///< the shop's confirmation panel
  Ref<Text> buyText;
  Ref<Button> yesBtn;
  Ref<AudioSource> buySound;

  void Start() override;

  void ShowPowerUps();
  void ShowLooks();
  /// A tap on look `k`: wear it when owned, else offer it (or say what it costs).
  void ChooseLook(int k);
  /// Buys look `k` and wears it (the yes button of the offer; no checks of its own).
  void BuyLook(int k);

  /// The texts of look `k`'s card and of its offer.
  std::string StateText(int k) const;
  std::string OfferText(int k) const;
  std::string ShortText(int k) const;

 private:
  friend struct Registration<SkinShop>;
  int Looks() const { return static_cast<int>(names.size()); }
  int PriceOf(int k) const;
  void Refresh();
  void ShowTab(bool looks);
};

}  // namespace tether
