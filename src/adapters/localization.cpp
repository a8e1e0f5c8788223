/*
 * Turns term keys into texts of the current language, from JSON tables read in one go. A load
 * builds the language list and tables aside, puts them in place only when all of them are valid,
 * and then picks the start language from the remembered choice, the device's languages or the
 * list's default. Lookups afterwards go through the current language code, which has to be a key
 * of the tables to find anything. Changing the language only swaps that code and stores it in the
 * preferences; no file is read again.
 */
#include "adapters/localization.hpp"

#include <SDL.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "adapters/file_io.hpp"
#include "adapters/preferences.hpp"
#include "engine/log.hpp"

namespace adapters {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

bool fail(std::string* problem, const fs::path& file, const std::string& what) {
    if (problem != nullptr) *problem = file.string() + ": " + what;
    return false;
}

std::optional<json> readJson(const fs::path& file, std::string* problem) {
    // Shipped content, which an install may link into place.
    const FileRead read = readWholeFile(file, Links::follow);
    if (read.status != FileRead::Status::ok) {
        fail(problem, file, read.status == FileRead::Status::missing ? "missing" : "cannot read");
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    json document = json::parse(read.bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        fail(problem, file, "not a JSON object");
        return std::nullopt;
    }
    return document;
}

// Plain codes only ("en", "pt-BR"); anything else never names a file.
bool isPlainCode(std::string_view code) {
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// One character, unlike its partner, so that "1,000.5" can never read two ways.
std::optional<engine::NumberCulture> readNumberCulture(const json& entry) {
    // Starts from the default pair, and a member that is absent keeps its default. An entry with
    // only "decimalPoint": "," therefore fails below, since the default group separator is also
    // ",": it has to name both.
    engine::NumberCulture culture;
    for (auto [member, into] : {std::pair{"decimalPoint", &culture.decimalPoint},
                                std::pair{"groupSeparator", &culture.groupSeparator}}) {
        const auto found = entry.find(member);
        if (found == entry.end()) continue;
        // The size counts bytes, so a character that takes several bytes in UTF-8, such as a
        // no-break space, is refused.
        if (!found->is_string() || found->get_ref<const std::string&>().size() != 1)
            return std::nullopt;
        *into = found->get_ref<const std::string&>().front();
    }
    if (culture.decimalPoint == culture.groupSeparator) return std::nullopt;
    return culture;
}

}  // namespace

Localization::Localization(Preferences& preferences, std::vector<std::string> deviceLanguages)
    : preferences_(preferences), deviceLanguages_(std::move(deviceLanguages)) {}

bool Localization::load(const fs::path& folder, std::string* problem) {
    // Cleared before anything is read, so a failed reload leaves no language offered instead of
    // the previous set.
    languages_.clear();
    tables_.clear();
    current_.clear();

    const fs::path listFile = folder / "languages.json";
    const std::optional<json> list = readJson(listFile, problem);
    if (!list) return false;
    const auto offered = list->find("languages");
    if (offered == list->end() || !offered->is_array() || offered->empty()) {
        return fail(problem, listFile, "\"languages\" must be a non-empty array");
    }
    // Filled aside and moved into the members at the end, so an early return can't leave half a
    // set behind.
    std::vector<Language> languages;
    decltype(tables_) tables;
    for (const json& entry : *offered) {
        if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string() ||
            !isPlainCode(entry["code"].get_ref<const std::string&>())) {
            return fail(problem, listFile, "each language needs a plain \"code\"");
        }
        const std::optional<engine::NumberCulture> numbers = readNumberCulture(entry);
        if (!numbers)
            return fail(problem, listFile,
                        "\"decimalPoint\" and \"groupSeparator\" must be two different "
                        "characters");
        Language language{entry["code"], entry.value("name", entry["code"].get<std::string>()),
                          *numbers};
        // Has to come before tables[language.code] below, which creates the entry and would merge
        // a second table into the first.
        if (tables.contains(language.code))
            return fail(problem, listFile, "duplicate " + language.code);

        const fs::path tableFile = folder / (language.code + ".json");
        const std::optional<json> table = readJson(tableFile, problem);
        if (!table) return false;
        auto& terms = tables[language.code];
        for (const auto& [key, text] : table->items()) {
            if (!text.is_string())
                return fail(problem, tableFile, "term \"" + key + "\" is not a text");
            terms.emplace(key, text.get<std::string>());
        }
        languages.push_back(std::move(language));
    }
    // Without a "default" member the first listed language is the fallback. The list is known to
    // be non-empty here, so front() is valid.
    const std::string fallback = list->value("default", languages.front().code);
    if (!tables.contains(fallback))
        return fail(problem, listFile, "default language is not offered");

    languages_ = std::move(languages);
    tables_ = std::move(tables);
    // Runs after the tables are in place, because offers() looks the codes up in them.
    chooseStartLanguage(fallback);
    return true;
}

// The choice made here is not written to the preferences: until the player picks a language, each
// load follows the device again.
void Localization::chooseStartLanguage(const std::string& fallback) {
    const std::string remembered = preferences_.getString(kLanguageKey);
    if (offers(remembered)) {
        current_ = remembered;
        return;
    }
    // The device says "es-MX"; the tables may know only "es".
    for (const std::string& wanted : deviceLanguages_) {
        // Each wanted language is tried whole and then by its base before the next one: with
        // "es-MX", "en" on the device and tables for es and en, "es" wins. A code without a
        // separator gives itself as base.
        const std::string base = wanted.substr(0, wanted.find_first_of("-_"));
        for (const std::string& candidate : {wanted, base}) {
            if (offers(candidate)) {
                current_ = candidate;
                return;
            }
        }
    }
    current_ = fallback;
}

std::string Localization::translate(std::string_view key) const {
    return std::string(translateView(key));
}

// A hit is a view into tables_, a miss is the caller's own memory, so the result lives no longer
// than either. Although const, a miss writes to reportedMissing_ without a lock, so keep calls to
// one thread.
std::string_view Localization::translateView(std::string_view key) const {
    const auto table = tables_.find(current_);
    if (table != tables_.end()) {
        const auto term = table->second.find(key);
        if (term != table->second.end()) return term->second;
    }
    std::string reported = current_ + "/" + std::string(key);
    // The insert succeeds only the first time, which keeps a text drawn every frame from filling
    // the log.
    if (reportedMissing_.insert(reported).second) {
        engine::log().warn("localization: no term \"{}\" in language \"{}\"", key, current_);
    }
    return key;
}

// Asks without the warning that translateView logs for a missing term.
bool Localization::hasTerm(std::string_view key) const {
    const auto table = tables_.find(current_);
    return table != tables_.end() && table->second.contains(key);
}

engine::NumberCulture Localization::numberCulture() const {
    for (const Language& language : languages_)
        if (language.code == current_) return language.numbers;
    // Reached when no language is loaded; the default pair still lets numbers be written.
    return {};
}

bool Localization::offers(std::string_view code) const {
    return tables_.contains(code);
}

bool Localization::setCurrentLanguage(std::string_view code) {
    if (!offers(code)) {
        engine::log().warn("localization: language \"{}\" is not offered", code);
        return false;
    }
    current_ = std::string(code);
    // The result is not needed: if the file can't be written, the new language still holds for
    // this run.
    preferences_.setString(kLanguageKey, current_);
    return true;
}

std::vector<std::string> Localization::systemLanguages() {
    std::vector<std::string> result;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return result;
    // SDL ends the array with an entry whose language is null. The country may be null too: "es"
    // with "MX" gives "es-MX", "es" alone stays "es".
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
        std::string code = locale->language;
        if (locale->country != nullptr) code += std::string("-") + locale->country;
        result.push_back(std::move(code));
    }
    SDL_free(locales);
    return result;
}

}  // namespace adapters
