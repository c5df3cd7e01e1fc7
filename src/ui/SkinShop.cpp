/*
 * Drives the shop's two tabs and the buying and wearing of looks. Ownership, the worn look and the
 * coins live in the GameController, so the texts are rebuilt from it by Refresh after each change.
 * A tap goes through ChooseLook, which either wears an owned look at once or opens the buy panel.
 * The purchase itself waits in a listener on the yes button, which calls BuyLook.
 */
#include "ui/SkinShop.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/GameController.h"
#include "progress/LevelScore.h"

namespace tether {

namespace {
void SetShown(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get()) g->SetActive(on);
}
// A missing list, a negative index or one past the list's end all count as not owned.
bool Owns(const GameController& gc, int k) {
  return gc.players && k >= 0 && static_cast<std::size_t>(k) < gc.players->size() &&
         (*gc.players)[static_cast<std::size_t>(k)];
}
}  // namespace

// ShowTab refreshes only when it opens the looks, so the texts need their own first fill here.
void SkinShop::Start() {
  ShowTab(false);
  Refresh();
}

void SkinShop::ShowPowerUps() { ShowTab(false); }
void SkinShop::ShowLooks() { ShowTab(true); }

void SkinShop::ShowTab(bool looks) {
  SetShown(powerUpsTab, !looks);
  SetShown(looksTab, looks);
  SetShown(powerUpsMark, !looks);
  SetShown(looksMark, looks);
  if (looks) Refresh();
}

// A look without an entry costs 0: with three prices, PriceOf(3) is 0 and any balance from 0 up is
// enough.
int SkinShop::PriceOf(int k) const {
  return k >= 0 && static_cast<std::size_t>(k) < prices.size() ? prices[static_cast<std::size_t>(k)] : 0;
}

// The worn look is tested first because it is owned too. Look 0 reads as owned even without a
// controller or an ownership list.
std::string SkinShop::StateText(int k) const {
  const GameController* gc = GameController::instance.Get();
  if (gc && gc->selectedPlayer == k && Owns(*gc, k)) return "In use";
  if (k == 0 || (gc && Owns(*gc, k))) return "Owned";
  return CountText(PriceOf(k)) + " coins";
}

// at() throws for an index outside names, so callers check k first, as ChooseLook does.
std::string SkinShop::OfferText(int k) const {
  return "Buy the " + names.at(static_cast<std::size_t>(k)) + " look for " + CountText(PriceOf(k)) + " coins?";
}

std::string SkinShop::ShortText(int k) const {
  return "The " + names.at(static_cast<std::size_t>(k)) + " look costs " + CountText(PriceOf(k)) +
         " coins. Win levels to collect more!";
}

void SkinShop::ChooseLook(int k) {
  GameController* gc = GameController::instance.Get();
  if (!gc || k < 0 || k >= Looks()) return;
  std::vector<bool>& owned = gc->Players(static_cast<std::size_t>(Looks()));
  if (owned[static_cast<std::size_t>(k)]) {
    // Tapping the look already worn changes nothing, so it is not saved again.
    if (gc->selectedPlayer != k) {
      gc->selectedPlayer = k;
      gc->Save();
    }
    Refresh();
    return;
  }
  if (GameObject* panel = buyPanel.Get()) panel->SetActive(true);
  Button* yes = yesBtn.Get();
  if (yes) {
    // Emptied before either branch: otherwise a yes to look 2 could also buy look 1, offered
    // earlier, and a look that is too dear would keep an old purchase on the button.
    yes->onClick.clear();
    yes->RemoveAllListeners();
  }
  // An exact balance is enough: 100 coins buy a look priced 100.
  if (gc->coins >= PriceOf(k)) {
    if (Text* t = buyText.Get()) t->SetText(OfferText(k));
    // The listener may outlive the shop, so it holds a Ref and looks the shop up again when
    // pressed; k is copied.
    if (yes)
      yes->AddListener([self = Ref<SkinShop>(this), k] {
        if (SkinShop* shop = self.Get()) shop->BuyLook(k);
      });
  } else if (Text* t = buyText.Get()) {
    t->SetText(ShortText(k));
  }
}

void SkinShop::BuyLook(int k) {
  GameController* gc = GameController::instance.Get();
  if (!gc || k < 0 || k >= Looks()) return;
  // The array grows first, so the coins are never taken without the look being recorded.
  gc->Players(static_cast<std::size_t>(Looks()))[static_cast<std::size_t>(k)] = true;
  gc->selectedPlayer = k;
  gc->coins = WrappingAdd(gc->coins, -PriceOf(k));
  // Saved once ownership, selection and balance have all changed, so they are stored together.
  gc->Save();
  if (AudioSource* s = buySound.Get()) s->Play();
  SetShown(buyPanel, false);
  Refresh();
}

// Stops at the shorter list: five names with three texts update three cards.
void SkinShop::Refresh() {
  for (int k = 0; k < Looks() && static_cast<std::size_t>(k) < stateTexts.size(); ++k) {
    if (Text* t = stateTexts[static_cast<std::size_t>(k)].Get()) t->SetText(StateText(k));
  }
  const GameController* gc = GameController::instance.Get();
  if (Text* t = coinText.Get(); t && gc) t->SetText(CountText(gc->coins));
}

TETHER_REGISTER(SkinShop, "SkinShop",
                .Field("names", &SkinShop::names)
                .Doc("per look; look 0 is owned from the start")
                    .Field("prices", &SkinShop::prices)
                    .Doc("per look")
                    .Field("stateTexts", &SkinShop::stateTexts)
                    .Doc("per look")
                    .Field("powerUpsTab", &SkinShop::powerUpsTab)
                    .Field("looksTab", &SkinShop::looksTab)
                    .Field("powerUpsMark", &SkinShop::powerUpsMark)
                    .Doc("the mark of the power-ups tab")
                    .Field("looksMark", &SkinShop::looksMark)
                    .Doc("the mark of the looks tab")
                    .Field("coinText", &SkinShop::coinText)
                    .Field("buyPanel", &SkinShop::buyPanel)
                    .Field("buyText", &SkinShop::buyText)
                    .Field("yesBtn", &SkinShop::yesBtn)
                    .Field("buySound", &SkinShop::buySound)
                    .Operation("ShowPowerUps", &SkinShop::ShowPowerUps)
                    .Operation("ShowLooks", &SkinShop::ShowLooks)
                    .Operation("ChooseLook", &SkinShop::ChooseLook)
                    .Operation("BuyLook", &SkinShop::BuyLook));

}  // namespace tether
