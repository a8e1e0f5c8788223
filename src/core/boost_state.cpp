#include <algorithm>

#include "core/game_manager.hpp"

namespace core {

bool GameManager::startBoost(bool isAds) {
    // The cool-down runs from the start of a boost, so it alone would do; the boost time
    // is checked too in case a record holds a boost without its cool-down.
    if (squidGeneration.left_ads_buff_time > 0.0f || squidGeneration.left_ads_buff_cool_time > 0.0f)
        return false;
    um->toggleAds(false);
    setBuff(isAds);
    return true;
}

void GameManager::setBuff(bool isAds) {
    const float length = isAds ? adsBuffTime : noAdsBuffTime;
    squidGeneration.is_ads_buff = isAds;
    squidGeneration.left_ads_buff_time = length;
    squidGeneration.left_ads_buff_cool_time = length + adsBuffCoolTime;
    refreshBuff();
    um->refreshBoostBtn();
}

void GameManager::stopBoost() {
    squidGeneration.left_ads_buff_time = 0.0f;
    squidGeneration.left_ads_buff_cool_time = 0.0f;
    refreshBuff();
    um->refreshAdsOkBtnText(false);
}

bool GameManager::isPowerUp() const {
    return squidGeneration.left_ads_buff_time > 0.0f;
}

bool GameManager::isAutoMove() const {
    return isSim || isAutoPilot || isPowerUp();
}

// Both counts stop at 0: a length that is not a whole number of seconds would otherwise
// leave a negative time in the save, which the next start reads as a damaged record.
void GameManager::checkBoostCoolTime() {
    float& cool = squidGeneration.left_ads_buff_cool_time;
    if (cool > 0.0f) cool = std::max(0.0f, cool - 1.0f);
    um->refreshBoostBtn();
}

void GameManager::checkAdsBuffTime() {
    float& left = squidGeneration.left_ads_buff_time;
    if (left > 0.0f) {
        left = std::max(0.0f, left - 1.0f);
        // The boost's share of the multipliers drops out with its last second.
        if (left <= 0.0f) refreshBuff();
    }
    um->refreshAdsOkBtnText(false);
}

}  // namespace core
