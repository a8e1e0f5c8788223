/*
 * Checks text lookup, language choice, number separators and the refusal of broken tables on small
 * tables written to a temporary folder, then checks the shipped tables against each other, the
 * font, the term list and the scene documents. In the first group a chosen language travels from
 * one Localization object to the next through a shared Preferences object. In the second, the key
 * and placeholder checks parse the JSON directly, while the font check goes through the adapter.
 * Two helpers reduce texts to placeholder sets and documents to term names; both have tests on
 * fixed input, so a wrong helper shows apart from wrong data.
 */
#include "adapters/localization.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "adapters/preferences.hpp"
#include "test_support.hpp"

namespace adapters {
namespace {

using testing::TempFolder;
using testing::writeBytes;

const std::filesystem::path kData = std::filesystem::path(SQUID_SOURCE_DIR) / "data";
// Built from kData, so it has to stay below it: within one source file such constants are
// initialised in the order they are defined.
const std::filesystem::path kShippedTables = kData / "Localization";

// The placeholders of a composite format text ("{0}", "{1:F1}", "{0,5}"), written out, and
// the argument indices they use. "{{" and "}}" are literal braces.
struct Placeholders {
    // A multiset, so "{0} {0}" differs from "{0}", while the order in the sentence does not count
    // and a translation may swap its arguments.
    std::multiset<std::string> written;
    // A plain set of numbers: "{0} {0:F1}" gives just 0.
    std::set<int> indices;
    bool wellFormed = true;
};

// Scans once from left to right. In "Lv. {0}" the brace is at 4, the digit run ends at 6 where the
// closing brace stands, so "{0}" is written down with index 0 and the scan goes on after it.
// Malformed input only clears the flag; the scan continues and keeps what else it finds.
Placeholders placeholdersOf(const std::string& text) {
    Placeholders found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') {
            // The closing brace of an accepted placeholder is stepped over below, so one met here
            // is half of a literal "}}", a stray, or the end of a placeholder already rejected.
            if (i + 1 < text.size() && text[i + 1] == '}')
                ++i;
            else
                found.wellFormed = false;
            continue;
        }
        if (text[i] != '{') continue;
        // Skipping the second brace keeps "{{0}}" from being read as a placeholder: the 0 is then
        // ordinary text and "}}" is taken as a literal.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const std::size_t end = text.find('}', i);
        std::size_t digits = i + 1;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        // No closing brace ("broken {0") or no digit straight after the opening one ("{x}", "{}").
        // What stands between the digits and the closing brace is not checked.
        if (end == std::string::npos || digits == i + 1) {
            found.wellFormed = false;
            continue;
        }
        // Both braces are included: "{1:F1}" at 0 ends at 5, so 6 characters are taken. Keeping
        // the format part lets a lost ":F1" be noticed.
        found.written.insert(text.substr(i, end - i + 1));
        found.indices.insert(std::stoi(text.substr(i + 1, digits - i - 1)));
        // Leaves i on the closing brace; the loop's own step moves past it, so it is not counted
        // as a stray.
        i = end;
    }
    return found;
}

// The parser throws on text that is not JSON, so a broken table fails the calling test instead of
// passing as an empty one.
nlohmann::json readTable(const std::filesystem::path& file) {
    return nlohmann::json::parse(testing::readBytes(file));
}

// Every string named "term" (a text that shows a term) or "desc_id" (a tutorial page) in a
// scene or template document, anywhere in it.
void collectTermsNamedIn(const nlohmann::json& node, std::set<std::string>& terms) {
    // Adds to the set it is given, so one set can gather the names of many documents. Numbers,
    // strings and other plain values match neither branch and end the recursion.
    if (node.is_object()) {
        for (const auto& [name, value] : node.items()) {
            if ((name == "term" || name == "desc_id") && value.is_string())
                terms.insert(value.get<std::string>());
            // Runs for matching names too, so a "term" that holds an object or array is still
            // searched inside.
            collectTermsNamedIn(value, terms);
        }
    } else if (node.is_array()) {
        for (const auto& element : node) collectTermsNamedIn(element, terms);
    }
}

// GoogleTest makes a new instance for each test, so a test starts with its own folder and
// preferences and no language chosen by an earlier one.
class LocalizationTest : public ::testing::Test {
  protected:
    // Also called by hand from the broken-table test to put the good files back, so it must stay
    // repeatable. The tables leave out "lack_coin_msg", which the fallback test needs to be
    // missing.
    void SetUp() override {
        writeBytes(folder / "languages.json",
                   R"({"default":"en","languages":[{"code":"en","name":"English"},)"
                   R"({"code":"es","name":"Español"}]})");
        writeBytes(folder / "en.json", R"({"push_title":"Hungry!","coin":"Coins"})");
        writeBytes(folder / "es.json", R"({"push_title":"¡Hambre!","coin":"Monedas"})");
    }

    // Each call builds a new object over the same preferences, so two calls stand for two starts
    // of the game. The check is an EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    Localization make(std::vector<std::string> device = {}) {
        Localization localization(preferences, std::move(device));
        std::string problem;
        EXPECT_TRUE(localization.load(folder.path(), &problem)) << problem;
        return localization;
    }

    TempFolder folder;
    // Declared after the folder because its path is built from it; members are initialised in
    // order of declaration and destroyed in reverse.
    Preferences preferences{folder / "preferences.json"};
};

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguageAndFallsBackToTheKey) {
    Localization localization = make();
    EXPECT_EQ(localization.currentLanguage(), "en");
    EXPECT_EQ(localization.translate("push_title"), "Hungry!");
    ASSERT_TRUE(localization.setCurrentLanguage("es"));
    EXPECT_EQ(localization.translate("push_title"), "¡Hambre!");

    // Capturing starts after the successful lookups, so the text holds what the two misses below
    // log.
    const testing::LogCapture log;
    EXPECT_EQ(localization.translate("lack_coin_msg"), "lack_coin_msg");
    EXPECT_EQ(localization.translate("lack_coin_msg"), "lack_coin_msg");
    const std::string said = log.text();
    // Must hold before the next check means anything: with no mention at all, find and rfind would
    // both give npos and compare equal.
    EXPECT_NE(said.find("lack_coin_msg"), std::string::npos);
    EXPECT_EQ(said.find("lack_coin_msg"), said.rfind("lack_coin_msg")) << "logged once";
}

// A code also names its table file, "es" giving es.json, so codes shaped like paths must be
// refused along with unknown, empty and differently cased ones. A refusal leaves the current
// language as it was.
TEST_F(LocalizationTest, OnlyOfferedCodesAreAccepted) {
    Localization localization = make();
    for (const char* code : {"fr", "", "EN", "../es", "es/../../etc/passwd", "es.json"}) {
        EXPECT_FALSE(localization.offers(code)) << code;
        EXPECT_FALSE(localization.setCurrentLanguage(code)) << code;
    }
    EXPECT_EQ(localization.currentLanguage(), "en");
    ASSERT_EQ(localization.languages().size(), 2u);
    // The list keeps the order of languages.json, which puts "es" second.
    EXPECT_EQ(localization.languages()[1].code, "es");
    EXPECT_EQ(localization.languages()[1].name, "Español");
}

// English names no separators here and gets a point for decimals and a comma for groups; Spanish
// sets both the other way round. Spanish also has no "name" in this list and still loads.
TEST_F(LocalizationTest, EachLanguageWritesNumbersItsOwnWay) {
    writeBytes(folder / "languages.json",
               R"({"default":"en","languages":[{"code":"en","name":"English"},)"
               R"({"code":"es","decimalPoint":",","groupSeparator":"."}]})");
    Localization localization = make();
    EXPECT_EQ(localization.numberCulture().decimalPoint, '.');
    EXPECT_EQ(localization.numberCulture().groupSeparator, ',');
    ASSERT_TRUE(localization.setCurrentLanguage("es"));
    EXPECT_EQ(localization.numberCulture().decimalPoint, ',');
    EXPECT_EQ(localization.numberCulture().groupSeparator, '.');

    // Two separators that could be mistaken for each other, or that are no one character.
    for (const char* es : {R"("decimalPoint":",")", R"("decimalPoint":",,")",
                           R"("groupSeparator":"")", R"("decimalPoint":5)"}) {
        SCOPED_TRACE(es);
        // The case text is spliced into the Spanish entry, giving for the first one
        // {"code":"es","decimalPoint":","}. That comma collides with the group separator left at
        // its default, also a comma. The other cases are two characters, none, and a number in
        // place of a string.
        writeBytes(folder / "languages.json",
                   std::string(R"({"languages":[{"code":"en"},{"code":"es",)") + es + "}]}");
        Localization refused(preferences, {});
        std::string problem;
        EXPECT_FALSE(refused.load(folder.path(), &problem));
        EXPECT_NE(problem.find("languages.json"), std::string::npos) << problem;
    }
}

TEST_F(LocalizationTest, TheChosenLanguageIsRememberedAcrossStarts) {
    // This temporary object is gone at the end of the statement, so the choice can reach the next
    // one only through the preferences.
    make().setCurrentLanguage("es");
    // The remembered choice wins over a device language that is offered as well.
    EXPECT_EQ(make({"en-US"}).currentLanguage(), "es");
    // After the preferences are cleared the device language decides again.
    preferences.deleteAll();
    // Device languages are tried in order and match on the part before the region: "fr-FR" has no
    // table, "es-MX" finds "es". With no match, as for "de", the default "en" is used.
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
        // Rewrites all the tables, so the damage of one case does not carry over into the next.
        SetUp();
        writeBytes(folder / c.file, c.content);
        Localization localization(preferences, {});
        std::string problem;
        EXPECT_FALSE(localization.load(folder.path(), &problem)) << c.content;
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
        // A failed load leaves nothing half loaded: even where languages.json and en.json are
        // good, no language is listed and "coin", which en.json has, comes back as its key.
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
    // The loop below chooses every language in turn, and the temporary folder keeps those choices
    // away from real preferences.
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
            // Needed beside the glyph check: translate falls back to the key, so a missing term
            // would otherwise pass on the letters of its key.
            EXPECT_TRUE(localization.hasTerm(key)) << language.code << " lacks " << key;
            // The language's own name is appended so that its letters are checked as well.
            const std::string text = localization.translate(key) + language.name;
            // Decode UTF-8 and ask the font for each code point.
            std::u32string points;
            for (std::size_t i = 0; i < text.size();) {
                const auto lead = static_cast<unsigned char>(text[i]);
                // The lead byte gives the length, and 0x7F >> length keeps its payload bits. For
                // "¡" (C2 A1) the length is 2, C2 & 1F is 2, and (2 << 6) | 21 gives U+00A1.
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
    // The font has to be closed while the library is still initialised, so this comes before
    // TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(PlaceholdersTest, FindsIndexedPlaceholdersAndLiteralBraces) {
    struct Case {
        const char* text;
        std::set<int> indices;
        bool wellFormed;
    };
    const Case cases[] = {
        {"Weight +{0}%", {0}, true},
        {"Lv. {0}  Gen. {1}", {0, 1}, true},
        {"{1:F1} / {0:#,###} and {0,5}", {0, 1}, true},
        {"{{0}} is literal", {}, true},
        {"no arguments", {}, true},
        {"broken {0", {}, false},
        {"stray } brace", {}, false},
        {"{x}", {}, false},
    };
    for (const Case& c : cases) {
        const Placeholders found = placeholdersOf(c.text);
        EXPECT_EQ(found.indices, c.indices) << c.text;
        EXPECT_EQ(found.wellFormed, c.wellFormed) << c.text;
    }
    // Both texts use index 0, so only the written form tells them apart.
    EXPECT_NE(placeholdersOf("{0:F1} kg").written, placeholdersOf("{0} kg").written);
}

// Every language has exactly the keys of every other, each text non-empty and with the
// same placeholders, so a language switch never shows a key or loses a number.
TEST(ShippedLocalizationTest, LanguagesAgreeOnKeysAndPlaceholders) {
    const nlohmann::json list = readTable(kShippedTables / "languages.json");
    const std::string reference = list.value("default", "en");
    const nlohmann::json base = readTable(kShippedTables / (reference + ".json"));
    ASSERT_GE(list["languages"].size(), 2u);
    for (const auto& language : list["languages"]) {
        const std::string code = language["code"];
        const nlohmann::json table = readTable(kShippedTables / (code + ".json"));
        // This loop finds keys the reference lacks and the one after it finds keys this table
        // lacks; together they prove the key sets equal.
        for (const auto& [key, text] : table.items()) {
            EXPECT_TRUE(base.contains(key))
                << code << " has " << key << ", " << reference << " does not";
            ASSERT_TRUE(text.is_string()) << code << "/" << key;
            const std::string written = text.get<std::string>();
            EXPECT_FALSE(written.empty()) << code << "/" << key << " is empty";
            EXPECT_TRUE(placeholdersOf(written).wellFormed) << code << "/" << key;
            if (base.contains(key)) {
                // "{0} of {1}" agrees with "{1}: {0}", but "{0:F1}" does not agree with "{0}".
                EXPECT_EQ(placeholdersOf(written).written,
                          placeholdersOf(base[key].get<std::string>()).written)
                    << code << "/" << key << ": \"" << written << "\"";
            }
        }
        for (const auto& [key, text] : base.items())
            EXPECT_TRUE(table.contains(key)) << code << " lacks " << key;
    }
}

// The terms the game looks up: the committed list with the number of arguments each caller
// passes, and the name of every fish and pet of the balance tables.
TEST(ShippedLocalizationTest, EveryTermTheGameNeedsIsThereWithItsArguments) {
    std::map<std::string, int> needed;
    std::istringstream lines(testing::readBytes(kShippedTables / "terms.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        std::string key;
        // Stays at -1 when the line ends after the key, since an extraction with nothing left to
        // read stores nothing; the check below then fails.
        int arguments = -1;
        fields >> key >> arguments;
        ASSERT_GE(arguments, 0) << "terms.txt: \"" << line << "\" needs a key and a count";
        EXPECT_TRUE(needed.emplace(key, arguments).second) << "terms.txt lists " << key << " twice";
    }
    ASSERT_FALSE(needed.empty());
    const nlohmann::json fishTable = readTable(kData / "Json/fish_info.json");
    const nlohmann::json petTable = readTable(kData / "Json/pet.json");
    ASSERT_FALSE(fishTable["fish_list"].empty());
    ASSERT_FALSE(petTable["pet_list"].empty());
    // Names take no arguments. emplace leaves an existing entry alone, so a count given in
    // terms.txt stands.
    for (const auto& fish : fishTable["fish_list"])
        needed.emplace("fish_" + fish["key"].get<std::string>(), 0);
    for (const auto& pet : petTable["pet_list"])
        needed.emplace("pet_" + pet["key"].get<std::string>(), 0);

    const nlohmann::json list = readTable(kShippedTables / "languages.json");
    ASSERT_GE(list["languages"].size(), 2u);
    for (const auto& language : list["languages"]) {
        const std::string code = language["code"];
        const nlohmann::json table = readTable(kShippedTables / (code + ".json"));
        for (const auto& [key, arguments] : needed) {
            // Checked first because operator[] on a const object must not be used with a missing
            // key. The failure is not fatal, so one run lists all the missing terms.
            if (!table.contains(key)) {
                ADD_FAILURE() << code << " lacks the term " << key;
                continue;
            }
            // Each argument shows, and no placeholder waits for one that never comes.
            std::set<int> expected;
            // Two arguments give {0, 1}, so a text with just "{1}" fails. None gives the empty
            // set, so any placeholder fails.
            for (int index = 0; index < arguments; ++index) expected.insert(index);
            EXPECT_EQ(placeholdersOf(table[key].get<std::string>()).indices, expected)
                << code << "/" << key << ": \"" << table[key].get<std::string>() << "\" takes "
                << arguments << " argument(s)";
        }
    }
}

// One name sits directly in a component and the other deeper, in an array inside one. "Fish" must
// stay out, as "text" is not a name that is collected.
TEST(ShippedLocalizationTest, TermsNamedInDocumentsAreFound) {
    const auto document = nlohmann::json::parse(R"({"children": [
        {"components": [{"type": "Text", "text": "Fish", "term": "title_fish_book"}]},
        {"components": [{"type": "TutorialScene",
                         "tutorial": [{"img": "a", "desc_id": "tuto_start_1"}]}]}]})");
    std::set<std::string> terms;
    collectTermsNamedIn(document, terms);
    EXPECT_EQ(terms, (std::set<std::string>{"title_fish_book", "tuto_start_1"}));
}

// Whatever the game scene and the object templates name as a term is in every language.
TEST(ShippedLocalizationTest, TermsNamedByTheSceneAndTemplatesExist) {
    std::set<std::string> named;
    for (const char* folder : {"Scene", "Resources"}) {
        for (const auto& [file, bytes] : testing::allFiles(kData / folder)) {
            if (file.extension() != ".json") continue;
            // The last argument turns exceptions off; bad JSON comes back as a discarded value, so
            // the check below can name the file.
            const auto document = nlohmann::json::parse(bytes, nullptr, false);
            ASSERT_FALSE(document.is_discarded()) << file;
            collectTermsNamedIn(document, named);
        }
    }
    const nlohmann::json list = readTable(kShippedTables / "languages.json");
    ASSERT_GE(list["languages"].size(), 2u);
    for (const auto& language : list["languages"]) {
        const std::string code = language["code"];
        const nlohmann::json table = readTable(kShippedTables / (code + ".json"));
        for (const std::string& key : named)
            EXPECT_TRUE(table.contains(key)) << code << " lacks " << key << ", named by a scene";
    }
}

}  // namespace
}  // namespace adapters
