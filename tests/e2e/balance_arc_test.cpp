#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace {

nlohmann::json table(const std::string& name, const char* member) {
    std::ifstream in(std::filesystem::path(SQUID_SOURCE_DIR) / "data" / "Json" / (name + ".json"));
    return nlohmann::json::parse(in).at(member);
}

}  // namespace

// The shipped tables keep the game's arc, whatever their values: each level asks more
// weight than the one before, each generation more DNA, and no generation is weaker than
// the one before it in any of its bonuses while each is stronger in at least one.
TEST(BalanceArc, EachLevelAndGenerationAsksMoreAndNoGenerationIsWeaker) {
    double previousExp = 0.0;
    for (const auto& row : table("level_info", "level_info_list")) {
        const double exp = row.at("level_up_exp").get<double>();
        if (exp < 0.0) break;  // the last level
        EXPECT_GT(exp, previousExp) << "level " << row.at("level");
        previousExp = exp;
    }
    const char* bonuses[] = {"exp_multi_const", "coin_multi_const", "speed_multi_const"};
    nlohmann::json previous;
    for (const auto& row : table("generation", "generation_list")) {
        const int gen = row.at("generation").get<int>();
        if (!previous.is_null()) {
            const int dna = row.at("next_gene").get<int>();
            if (dna >= 0) {
                EXPECT_GT(dna, previous.at("next_gene").get<int>()) << "generation " << gen;
            }
            bool stronger = false;
            for (const char* bonus : bonuses) {
                const double now = row.value(bonus, 0.0), before = previous.value(bonus, 0.0);
                EXPECT_GE(now, before) << bonus << " of generation " << gen;
                stronger = stronger || now > before;
            }
            EXPECT_TRUE(stronger) << "generation " << gen << " gives nothing more";
        }
        previous = row;
    }
}

// A fish of a higher level always costs more to unlock than every ordinary fish below it,
// so the book opens in the order of the levels.
TEST(BalanceArc, UnlockPricesRiseWithTheFishLevel) {
    std::map<int, std::pair<int, int>> prices;  // level -> cheapest, dearest
    for (const auto& fish : table("fish_info", "fish_list")) {
        if (fish.value("is_charged_fish", false) || fish.value("is_event_fish", false)) continue;
        const int price = fish.value("unlock_coin", 0);
        if (price <= 0) continue;  // free from the start
        auto [it, added] = prices.try_emplace(fish.value("level", 0), price, price);
        it->second.first = std::min(it->second.first, price);
        it->second.second = std::max(it->second.second, price);
    }
    ASSERT_GE(prices.size(), 2u);
    for (auto it = std::next(prices.begin()); it != prices.end(); ++it)
        EXPECT_GT(it->second.first, std::prev(it)->second.second) << "level " << it->first;
}
