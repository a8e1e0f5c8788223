#include "adapters/localization.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adapters/preferences.hpp"
#include "test_support.hpp"

namespace adapters {
namespace {

using testing::TempFolder;
using testing::writeBytes;

const std::filesystem::path kShippedTables =
    std::filesystem::path(SQUID_SOURCE_DIR) / "data/Localization";

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeBytes(folder / "languages.json",
                   R"({"default":"en","languages":[{"code":"en","name":"English"},)"
                   R"({"code":"es","name":"Español"}]})");
        writeBytes(folder / "en.json", R"({"push_title":"Hungry!","coin":"Coins"})");
        writeBytes(folder / "es.json", R"({"push_title":"¡Hambre!","coin":"Monedas"})");
    }

    Localization make(std::vector<std::string> device = {}) {
        Localization localization(preferences, std::move(device));
        std::string problem;
        EXPECT_TRUE(localization.load(folder.path(), &problem)) << problem;
        return localization;
    }

    TempFolder folder;
    Preferences preferences{folder / "preferences.json"};
};

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguageAndFallsBackToTheKey) {
    Localization localization = make();
    EXPECT_EQ(localization.currentLanguage(), "en");
    EXPECT_EQ(localization.translate("push_title"), "Hungry!");
    ASSERT_TRUE(localization.setCurrentLanguage("es"));
    EXPECT_EQ(localization.translate("push_title"), "¡Hambre!");

    const testing::LogCapture log;
    EXPECT_EQ(localization.translate("lack_coin_msg"), "lack_coin_msg");
    EXPECT_EQ(localization.translate("lack_coin_msg"), "lack_coin_msg");
    const std::string said = log.text();
    EXPECT_NE(said.find("lack_coin_msg"), std::string::npos);
    EXPECT_EQ(said.find("lack_coin_msg"), said.rfind("lack_coin_msg")) << "logged once";
}

TEST_F(LocalizationTest, OnlyOfferedCodesAreAccepted) {
    Localization localization = make();
    for (const char* code : {"fr", "", "EN", "../es", "es/../../etc/passwd", "es.json"}) {
        EXPECT_FALSE(localization.offers(code)) << code;
        EXPECT_FALSE(localization.setCurrentLanguage(code)) << code;
    }
    EXPECT_EQ(localization.currentLanguage(), "en");
    ASSERT_EQ(localization.languages().size(), 2u);
    EXPECT_EQ(localization.languages()[1].code, "es");
    EXPECT_EQ(localization.languages()[1].name, "Español");
}

TEST_F(LocalizationTest, TheChosenLanguageIsRememberedAcrossStarts) {
    make().setCurrentLanguage("es");
    EXPECT_EQ(make({"en-US"}).currentLanguage(), "es");
    // After the preferences are cleared the device language decides again.
    preferences.deleteAll();
    EXPECT_EQ(make({"fr-FR", "es-MX"}).currentLanguage(), "es");
    EXPECT_EQ(make({"de"}).currentLanguage(), "en");
}

TEST_F(LocalizationTest, BrokenTablesAreReportedByFile) {
    struct Case {
        const char* file;
        const char* content;
        const char* named;
    };
    const Case cases[] = {
        {"es.json", R"({"coin": 5})", "es.json"},
        {"es.json", "not json", "es.json"},
        {"languages.json", R"({"languages":[{"code":"../x"}]})", "languages.json"},
        {"languages.json", R"({"default":"fr","languages":[{"code":"en"}]})", "languages.json"},
    };
    for (const Case& c : cases) {
        SetUp();
        writeBytes(folder / c.file, c.content);
        Localization localization(preferences, {});
        std::string problem;
        EXPECT_FALSE(localization.load(folder.path(), &problem)) << c.content;
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
        EXPECT_TRUE(localization.languages().empty());
        EXPECT_EQ(localization.translate("coin"), "coin");
    }
    std::filesystem::remove(folder / "es.json");
    Localization localization(preferences, {});
    std::string problem;
    EXPECT_FALSE(localization.load(folder.path(), &problem));
    EXPECT_NE(problem.find("es.json"), std::string::npos) << problem;
}

// The shipped tables: every language has every term of the default one, and the game's
// font draws every character they use.
TEST(ShippedLocalizationTest, TablesAreCompleteAndTheFontCoversThem) {
    const TempFolder folder;
    Preferences preferences(folder / "preferences.json");
    Localization localization(preferences, {});
    std::string problem;
    ASSERT_TRUE(localization.load(kShippedTables, &problem)) << problem;
    ASSERT_GE(localization.languages().size(), 2u);

    ASSERT_EQ(TTF_Init(), 0);
    const auto fontFile = std::filesystem::path(SQUID_SOURCE_DIR) / "data/Font/DejaVuSans.ttf";
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 16);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    std::vector<std::string> keys;
    const auto defaults = nlohmann::json::parse(testing::readBytes(kShippedTables / "en.json"));
    for (const auto& [key, text] : defaults.items()) keys.push_back(key);
    ASSERT_FALSE(keys.empty());
    for (const Language& language : localization.languages()) {
        localization.setCurrentLanguage(language.code);
        for (const std::string& key : keys) {
            EXPECT_TRUE(localization.hasTerm(key)) << language.code << " lacks " << key;
            const std::string text = localization.translate(key) + language.name;
            // Decode UTF-8 and ask the font for each code point.
            std::u32string points;
            for (std::size_t i = 0; i < text.size();) {
                const auto lead = static_cast<unsigned char>(text[i]);
                const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                char32_t point = length == 1 ? lead : lead & (0x7F >> length);
                for (int k = 1; k < length; ++k) point = (point << 6) | (text[i + k] & 0x3F);
                points.push_back(point);
                i += length;
            }
            for (const char32_t point : points) {
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, point))
                    << language.code << "/" << key << " U+" << std::hex << std::uint32_t(point);
            }
        }
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
}  // namespace adapters
