#include <algorithm>
#include <utility>
#include <vector>

#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace core {

float GameManager::getExp(float exp) {
    const LevelInfo* level = gameData.getCurrentLevelInfo(squidGeneration.current_level);
    if (exp < 1.0f || !level || level->level_up_exp < 0.0f) {
        um->refreshTopExp();
        return 0.0f;
    }
    const float multi = buff.exp_multi_const;
    const float gained = multi > 0.0f ? exp * (1.0f + multi) : exp;
    squidGeneration.current_exp += gained;
    // One level per meal at most: what lies above the threshold is not carried over.
    if (squidGeneration.current_exp >= level->level_up_exp)
        levelUp();  // which shows the new level's empty bar
    else
        um->refreshTopExp();
    return gained;
}

void GameManager::levelUp() {
    const LevelInfo* row = gameData.getCurrentLevelInfo(squidGeneration.current_level);
    if (!row || row->level_up_exp < 0.0f) return;
    // Whatever the tentacles hold would be dragged through the cut scene and the regrowth.
    if (SquidAvatar* squid = getSquidInGame()) squid->releaseAll();
    squidGeneration.current_level += 1;
    squidGeneration.current_exp = 0.0f;
    um->refreshTopExp();  // the new level's empty bar, also when no meal brought the level
    const int newLevel = squidGeneration.current_level;
    um->showLvUpCutScene(newLevel, [this, newLevel] {
        if (SquidAvatar* squid = getSquidInGame()) squid->releaseAll();
        // One tier per level-up, even when the table jumps further.
        const LevelInfo* reached = gameData.getLevelInfo(newLevel);
        if (reached && squidGeneration.current_tier < reached->tier) tierUp();
        um->refreshTopLevel();
        um->refreshFishBookItems();
    });
    refreshCamera();
    if (LM) LM->lvUp(squidGeneration.current_generation, squidGeneration.current_level);
}

void GameManager::tierUp() {
    const int tier = squidGeneration.current_tier;
    const TierLegPos* now = gameData.getCurrentTierLegPos(tier);
    const TierLegPos* next = gameData.getCurrentTierLegPos(tier + 1);
    SquidAvatar* squid = getSquidInGame();
    // Unit by unit, so that every new unit is jointed to the one grown before it.
    if (squid && now && next)
        for (int unit = now->long_leg_length; unit < next->long_leg_length; ++unit)
            squid->appendLongLegUnit(1);
    squidGeneration.current_tier += 1;
    if (squid) squid->refresh();
    refreshEnvBg();
    refreshEquipPet();
}

void GameManager::refreshBuff() {
    // Composed in kept room: a session starts (a breed) inside a frame.
    const adapters::Localization& terms = localization();
    std::vector<BuffSource>& sources = buffSources_;
    sources.clear();
    if (const Generation* gen =
            gameData.getCurrentSquidGenerationInfo(squidGeneration.current_generation))
        sources.push_back({terms.translateView("gen"), gen->exp_multi_const, gen->coin_multi_const,
                           gen->speed_multi_const});
    for (const EquipPet& entry : equipPetList) {
        if (!entry.pet || !entry.pet->isEquip()) continue;
        if (const Pet* pet = gameData.getPetData(entry.key))
            sources.push_back({terms.translateView("tab_pet"), pet->exp_multi_const,
                               pet->coin_multi_const, pet->speed_multi_const});
    }
    if (isPowerUp())
        sources.push_back({terms.translateView("banner_powerup"), adsBuffConst.exp_multi_const,
                           adsBuffConst.coin_multi_const, adsBuffConst.speed_multi_const});
    composeBuffInto(buff,
                    {terms.translateView("buff_kg"), terms.translateView("buff_coin"),
                     terms.translateView("buff_speed")},
                    sources);
}

void GameManager::refreshEquipPet() {
    // Unequipped pets too: equipping one later must find it fitted to the current tier.
    for (const EquipPet& entry : equipPetList)
        if (entry.pet) entry.pet->refresh();
}

void GameManager::equipPet(const std::string& petName) {
    const Pet* stat = gameData.getPetData(petName);
    if (!stat) return;
    const auto known = std::find_if(equipPetList.begin(), equipPetList.end(),
                                    [&](const EquipPet& e) { return e.key == petName; });
    if (known != equipPetList.end() && known->pet) {
        known->pet->equip();
    } else if (PetCompanion* pet = makePet(*stat)) {
        // A pet whose object was lost keeps its place in the order of first equips.
        if (known != equipPetList.end())
            known->pet = pet;
        else
            equipPetList.push_back({petName, pet});
        pet->init(*stat);
        pet->equip();
    }
    um->refreshPetItems();
    refreshBuff();
}

PetCompanion* GameManager::makePet(const Pet& stat) {
    const std::string path = "Pet/" + stat.key;
    const auto templ = resourceTemplateLoad(path);
    if (!templ) {
        engine::log().error("pet {} cannot come out: no template {}", stat.key, path);
        return nullptr;
    }
    engine::GameObject* obj = scene().instantiate(*templ);
    if (!obj) return nullptr;
    if (auto* pet = obj->get<PetCompanion>()) return pet;
    engine::log().error("template {} has no pet", path);
    obj->destroy();
    return nullptr;
}

void GameManager::unEquipPet(const std::string& petName) {
    for (const EquipPet& entry : equipPetList)
        if (entry.key == petName && entry.pet) entry.pet->unEquip();
    um->refreshPetItems();
    refreshBuff();
}

bool GameManager::isPetEquip(const std::string& key) const {
    for (const EquipPet& entry : equipPetList)
        if (entry.key == key) return entry.pet && entry.pet->isEquip();
    return false;
}

void GameManager::loadEquipPetList() {
    // A copy: equipping does not touch the record, but a later save rewrites it.
    const std::vector<std::string> keys = squidGeneration.equip_pet_list;
    for (const std::string& key : keys) equipPet(key);
}

void GameManager::saveEquipPetList() {
    // Written into the kept list, whose strings keep their room, then swapped in: a save
    // costs no heap.
    std::size_t count = 0;
    const auto keep = [&](const std::string& key) {
        if (count < savedPets_.size())
            savedPets_[count] = key;
        else
            savedPets_.push_back(key);
        ++count;
    };
    // A saved pet that could not come out in this run (its template is missing) stays in
    // the record: a save must not lose it.
    for (const std::string& key : squidGeneration.equip_pet_list) {
        const bool known = std::any_of(equipPetList.begin(), equipPetList.end(),
                                       [&](const EquipPet& e) { return e.key == key && e.pet; });
        if (!known) keep(key);
    }
    for (const EquipPet& entry : equipPetList)
        if (entry.pet && entry.pet->isEquip()) keep(entry.key);
    savedPets_.resize(count);
    std::swap(squidGeneration.equip_pet_list, savedPets_);
}

adapters::Localization& GameManager::localization() {
    if (!localization_) {
        localization_ = std::make_unique<adapters::Localization>(prefs());
        std::string problem;
        if (!localization_->load(scene().resources().dataDir() / "Localization", &problem))
            engine::log().error("texts are shown as their term keys: {}", problem);
        // Every number the game writes follows the language it is shown in; a language
        // switch starts the scene again, so this is the one place that sets it.
        engine::setNumberCulture(localization_->numberCulture());
    }
    return *localization_;
}

}  // namespace core
