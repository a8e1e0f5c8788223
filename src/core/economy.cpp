#include <string_view>

#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/saturating.hpp"
#include "core/store_keys.hpp"
#include "engine/rounding.hpp"

namespace core {

namespace {

// The first time a kind of drop is collected, its tutorial page explains it.
void showTutorialOnce(GameManager& gm, std::string_view pref, std::int32_t unseen,
                      const std::string& tutorial) {
    adapters::Preferences& prefs = gm.prefs();
    if (prefs.getInt(pref, unseen) != 0) return;
    prefs.setInt(pref, 1);
    gm.ui().showTutorial(tutorial, nullptr);
}

}  // namespace

void GameManager::getCoin(int coin, bool showTuto) {
    if (showTuto) showTutorialOnce(*this, kPrefTutoCoin, kPrefTutoCoinDefault, "coin");
    if (coin <= 0) return;
    const float multi = buff.coin_multi_const;
    if (multi > 0.0f) coin = engine::roundToInt((1.0f + multi) * static_cast<float>(coin));
    addCoinValue(coin);
    showCoin(coin);
}

void GameManager::addCoinValue(int coin) {
    if (coin <= 0) return;
    squidGeneration.current_coin = addSaturating(squidGeneration.current_coin, coin);
    um->refreshTopCoin();
}

void GameManager::useCoin(int coin) {
    // A negative price would be a gain in disguise.
    if (coin < 0 || squidGeneration.current_coin < coin) return;
    squidGeneration.current_coin -= coin;
    um->refreshTopCoin();
    um->soundUseCoin();
}

void GameManager::getGene(float gene, bool showTuto) {
    if (showTuto) showTutorialOnce(*this, kPrefTutoDna, kPrefTutoDnaDefault, "dna");
    const int n = engine::roundToInt(gene);
    // Not capped: the gain that fills the bar may pass the target.
    if (n > 0 && !isGeneFull()) {
        squidGeneration.current_gene = addSaturating(squidGeneration.current_gene, n);
        showGene(n);
    }
    um->refreshTopGene();
}

}  // namespace core
