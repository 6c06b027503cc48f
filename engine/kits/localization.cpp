/*
 * Loads string tables from JSON, chooses one language for the run and answers text lookups in it.
 * Tables, setting, chosen language and the warnings already given sit in one State system of the
 * runtime, shared by the free functions and StringTable. A lookup that names no language goes
 * through currentLanguage, whose first call loads the main table and matches the setting, then the
 * environment's locale, against its languages. The setting therefore has to arrive before that
 * call.
 */
#include "engine/kits/localization.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/strings.h"

namespace engine {

namespace {
// The localization state of the running engine.
struct State : System {
  // A failed load keeps its null entry, so the file is not tried again. The transparent
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, std::unique_ptr<StringTable>, std::less<>> tables;  // null: failed to load
  std::string setting;
  std::string language;
  bool chosen = false;
  std::set<std::string> logged;
};
State& S() { return Runtime::Get().GetOrAddSystem<State>(0); }

std::unique_ptr<StringTable> LoadTable(std::string_view name) {
  std::string path = files::SafePath(Application::assetsPath() + "/Localization", std::string(name) + ".json");
  if (path.empty()) return nullptr;
  auto text = files::ReadText(path);
  if (!text) {
    log::Error("Localization: no table file " + path);
    return nullptr;
  }
  return StringTable::Parse(std::string(name), *text, path);
}

// Brings locale and table spellings together: "pt_BR" and "pt-BR" both become "pt-br".
std::string Normalise(std::string_view code) { return ToLower(ReplaceAll(std::string(code), "_", "-")); }
}  // namespace

std::unique_ptr<StringTable> StringTable::Parse(std::string name, std::string_view text, const std::string& path) {
  // The ordered variant keeps the entries in file order, which keys() promises; plain
  // nlohmann::json would sort them by key.
  nlohmann::ordered_json doc;
  try {
    doc = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    log::Error("Localization: " + path + " is broken: " + e.what());
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("languages") || !doc["languages"].is_array() || !doc.contains("entries") ||
      !doc["entries"].is_object()) {
    log::Error("Localization: " + path + " needs a \"languages\" list and an \"entries\" object");
    return nullptr;
  }
  std::vector<Language> langs;
  for (auto& l : doc["languages"]) {
    if (l.is_object() && l.contains("code") && l["code"].is_string()) {
      Language lang{l["code"].get<std::string>(), ""};
      lang.name = l.contains("name") && l["name"].is_string() ? l["name"].get<std::string>() : lang.code;
      langs.push_back(std::move(lang));
    } else {
      log::Warning("Localization: " + path + " has a language without a code; it is skipped");
    }
  }
  std::vector<std::string> keys;
  std::vector<std::vector<std::optional<std::string>>> texts;
  // Shared by both kinds of bad entry below, so a table logs the first one and stays quiet about
  // the rest.
  bool warned = false;
  for (auto& [key, perLang] : doc["entries"].items()) {
    // As wide as the language list and filled with nullopt, so Find can index any column. An entry
    // that is not an object still gets its key, with an empty row.
    std::vector<std::optional<std::string>> row(langs.size());
    if (perLang.is_object()) {
      for (size_t i = 0; i < langs.size(); ++i) {
        auto it = perLang.find(langs[i].code);
        if (it == perLang.end() || it->is_null()) continue;
        if (it->is_string()) {
          row[i] = it->get<std::string>();
        } else if (!warned) {
          warned = true;
          log::Warning("Localization: " + path + ": the text of '" + key + "' in " + langs[i].code +
                       " is not a string; it is skipped");
        }
      }
    } else if (!warned) {
      warned = true;
      log::Warning("Localization: " + path + ": the entry '" + key + "' is not an object; it is skipped");
    }
    keys.push_back(key);
    texts.push_back(std::move(row));
  }
  return std::make_unique<StringTable>(std::move(name), std::move(langs), std::move(keys), std::move(texts));
}

// --- StringTable ---------------------------------------------------------------------------------

StringTable::StringTable(std::string name, std::vector<Language> languages, std::vector<std::string> keys,
                         std::vector<std::vector<std::optional<std::string>>> texts)
    : name_(std::move(name)), languages_(std::move(languages)), keys_(std::move(keys)), texts_(std::move(texts)) {}

// The comparison is exact, so "pt-br" does not find "pt-BR"; codes from MatchLocale fit because it
// returns the table's own spelling.
int StringTable::LanguageIndex(std::string_view code) const {
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i].code == code) return static_cast<int>(i);
  return -1;
}

int StringTable::KeyIndex(std::string_view key) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> StringTable::Find(std::string_view key, std::string_view language) const {
  int k = KeyIndex(key), l = LanguageIndex(language);
  if (k < 0 || l < 0) return std::nullopt;
  return texts_[static_cast<size_t>(k)][static_cast<size_t>(l)];
}

std::optional<std::string> StringTable::Lookup(std::string_view key) const {
  return Lookup(key, Localization::currentLanguage());
}

std::optional<std::string> StringTable::Lookup(std::string_view key, std::string_view language) const {
  if (auto t = Find(key, language)) return t;
  auto fallback = language == Localization::kFallbackLanguage ? std::nullopt : Find(key, Localization::kFallbackLanguage);
  // The line breaks keep different names, keys and languages from running together into one id, as
  // "a" + "bc" and "ab" + "c" would.
  std::string id = name_ + "\n" + std::string(key) + "\n" + std::string(language);
  if (S().logged.insert(id).second) {
    log::Warning("Localization: '" + std::string(key) + "' has no text in " + std::string(language) + " in " + name_ +
                 (fallback ? "; using " + std::string(Localization::kFallbackLanguage) : "; using the key"));
  }
  return fallback;
}

std::string StringTable::GetText(std::string_view key) const { return GetText(key, Localization::currentLanguage()); }

std::string StringTable::GetText(std::string_view key, std::string_view language) const {
  return Lookup(key, language).value_or(std::string(key));
}

// --- Localization --------------------------------------------------------------------------------

namespace Localization {

const StringTable* GetTable(std::string_view name) {
  auto& s = S();
  auto it = s.tables.find(name);
  if (it == s.tables.end()) it = s.tables.emplace(std::string(name), LoadTable(name)).first;
  return it->second.get();
}

// Tries the full code, then the bare language, then any region of that language. With "en" and
// "pt-BR" available, "pt_PT.UTF-8" is cut to "pt_PT", normalised to "pt-pt", finds neither "pt-pt"
// nor "pt", and ends at "pt-BR". Within a pass the first in list order wins.
std::string MatchLocale(std::string_view locale, const std::vector<Language>& available) {
  std::string_view l = locale;
  // The encoding goes before the test below, so "C.UTF-8" counts as the C locale too.
  if (auto cut = l.find_first_of(".@"); cut != std::string_view::npos) l = l.substr(0, cut);
  if (l.empty() || l == "C" || l == "POSIX") return "";
  std::string want = Normalise(l);
  for (auto& a : available)
    if (Normalise(a.code) == want) return a.code;
  std::string primary = want.substr(0, want.find('-'));
  for (auto& a : available)
    if (Normalise(a.code) == primary) return a.code;
  for (auto& a : available)
    if (Normalise(a.code).substr(0, Normalise(a.code).find('-')) == primary) return a.code;
  return "";
}

const std::string& currentLanguage() {
  auto& s = S();
  if (s.chosen) return s.language;
  // Set before the branches below, with the fallback language as the starting answer, so every
  // return leaves a final choice. Without a main table the list is empty, nothing matches and the
  // fallback stays.
  s.chosen = true;
  s.language = std::string(kFallbackLanguage);
  const StringTable* main = GetTable(kMainTable);
  std::vector<Language> avail = main ? main->languages() : std::vector<Language>{};
  if (!s.setting.empty()) {
    std::string m = MatchLocale(s.setting, avail);
    if (!m.empty()) {
      s.language = m;
      return s.language;
    }
    log::Warning("Localization: the language setting '" + s.setting + "' is not available; using the system locale");
  }
  // A variable that is set but matches nothing still ends the search: LC_ALL=C with LANG=de_DE
  // leaves the fallback language.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string m = MatchLocale(v, avail);
    if (!m.empty()) s.language = m;
    break;  // the first one set decides, as for the C library
  }
  return s.language;
}

void SetLanguageSetting(std::string code) {
  auto& s = S();
  if (s.chosen && code != s.setting)
    log::Warning("Localization: the language of this run is already " + s.language + "; the setting '" + code +
                 "' applies from the next run");
  s.setting = std::move(code);
}

std::vector<Language> languages() {
  const StringTable* main = GetTable(kMainTable);
  return main ? main->languages() : std::vector<Language>{};
}

// The strings are taken by value so that they live in the coroutine's frame, even when the
// caller's are gone before the body runs. A missing text is a nullopt result, not a failure.
Task<std::optional<std::string>> LookupAsync(std::string table, std::string key) {
  const StringTable* t = GetTable(table);
  if (!t) throw std::runtime_error("Localization: the table " + table + " cannot be loaded");
  co_return t->Lookup(key);
}

}  // namespace Localization
}  // namespace engine
