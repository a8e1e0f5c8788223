#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format.hpp"

namespace adapters {

class Preferences;

struct Language {
    std::string code;               // e.g. "en"
    std::string name;               // in the language itself, for the language buttons
    engine::NumberCulture numbers;  // how its numbers are written: "10.000,5" in Spanish
};

// The term tables of data/Localization: "languages.json" lists the offered languages
// and the default one; "<code>.json" holds one flat object of term key -> text per
// language. Only codes of that list are ever used, so no code shapes a file path. A
// language may name its "decimalPoint" and "groupSeparator" (one character each; by
// default "." and ",").
class Localization {
  public:
    // `preferences` remembers the chosen language across starts. `deviceLanguages`
    // (most wanted first, e.g. "es-MX" or "es") picks the first language when none is
    // remembered yet.
    Localization(Preferences& preferences,
                 std::vector<std::string> deviceLanguages = systemLanguages());

    // Reads the list and every table. False when a file is missing or malformed;
    // `problem` then names the file and what is wrong, and no language is offered.
    bool load(const std::filesystem::path& folder, std::string* problem = nullptr);

    // A missing key gives the key itself, logged once per language.
    std::string translate(std::string_view key) const;
    // The same without a copy: a view of the term, valid until the tables or the language
    // change; a missing key gives `key` itself back.
    std::string_view translateView(std::string_view key) const;
    bool hasTerm(std::string_view key) const;

    const std::vector<Language>& languages() const { return languages_; }
    bool offers(std::string_view code) const;
    const std::string& currentLanguage() const { return current_; }
    // The current language's way of writing numbers (the default one's when none is set).
    engine::NumberCulture numberCulture() const;
    // False, and nothing changes, for a code that is not offered.
    bool setCurrentLanguage(std::string_view code);

    // The device's preferred languages, most wanted first.
    static std::vector<std::string> systemLanguages();

    static constexpr std::string_view kLanguageKey = "language";

  private:
    void chooseStartLanguage(const std::string& fallback);

    Preferences& preferences_;
    std::vector<std::string> deviceLanguages_;
    std::vector<Language> languages_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
    std::string current_;
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace adapters
