#pragma once
// String tables by language, from "<assets>/Localization/<TableName>.json":
//
//   { "languages": [ { "code": "en", "name": "English" }, { "code": "de", "name": "Deutsch" } ],
//     "entries": { "play-now": { "en": "Play Now", "de": "Jetzt spielen" } } }
//
// "MainTable" holds the app's texts, "FontTable" the font name per language (key "font").
// One language per run: the language setting when given, else the system locale (LC_ALL,
// LC_MESSAGES, LANG), when "MainTable" has it; else the fallback language, English. A key
// without text in a language falls back to English, then to the key itself, with one log line.
// Tables are loaded on first use and kept for the run.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

// A language a table has texts for.
struct Language {
  std::string code;  // "en", "de", "pt-BR"
  std::string name;  // shown to the user
};

// The texts of one table: a row per key, a column per language.
class StringTable {
 public:
  StringTable(std::string name, std::vector<Language> languages, std::vector<std::string> keys,
              std::vector<std::vector<std::optional<std::string>>> texts);

  // A table from its file's text; null (with a log line naming `path`) when it is unusable.
  static std::unique_ptr<StringTable> Parse(std::string name, std::string_view text, const std::string& path);

  const std::string& name() const { return name_; }
  // In file order.
  const std::vector<std::string>& keys() const { return keys_; }
  const std::vector<Language>& languages() const { return languages_; }
  bool HasLanguage(std::string_view code) const { return LanguageIndex(code) >= 0; }

  // The text of `key` in exactly that language; nullopt when there is none.
  std::optional<std::string> Find(std::string_view key, std::string_view language) const;
  // In `language` (the run's language when omitted), else in the fallback language; nullopt
  // when neither has it. A fallback is logged once per key and language.
  std::optional<std::string> Lookup(std::string_view key) const;
  std::optional<std::string> Lookup(std::string_view key, std::string_view language) const;
  // Lookup, else the key itself.
  std::string GetText(std::string_view key) const;
  std::string GetText(std::string_view key, std::string_view language) const;

 private:
  int LanguageIndex(std::string_view code) const;
  int KeyIndex(std::string_view key) const;
  std::string name_;
  std::vector<Language> languages_;
  std::vector<std::string> keys_;
  std::vector<std::vector<std::optional<std::string>>> texts_;  // [key][language]
};

namespace Localization {
inline constexpr std::string_view kFallbackLanguage = "en";
inline constexpr std::string_view kMainTable = "MainTable";
inline constexpr std::string_view kFontTable = "FontTable";

// The table, loaded on first use; nullptr (logged once) when its file is missing or broken.
const StringTable* GetTable(std::string_view name);

// The language for this run, chosen on first use and kept.
const std::string& currentLanguage();
// A language chosen by the user or the app's settings; read when the run's language is chosen,
// so set it before the first lookup ("" = the system locale).
void SetLanguageSetting(std::string code);
// The languages of "MainTable", in file order.
std::vector<Language> languages();
// The best language of `available` for a locale text such as "de_AT.UTF-8" ("" when none).
std::string MatchLocale(std::string_view locale, const std::vector<Language>& available);

// Lookup in a table, awaitable from routines and tasks; fails (throws) when the table cannot be
// loaded.
Task<std::optional<std::string>> LookupAsync(std::string table, std::string key);
}  // namespace Localization

}  // namespace engine
