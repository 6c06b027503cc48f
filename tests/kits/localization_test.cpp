/*
 * Checks how Localization picks the language of a run and how string tables answer when a text, a
 * language or a whole table is missing. LocaleEnv clears the locale variables, test::Harness
 * provides a data folder and a captured log, and WriteTables fills an assets folder that the
 * application path is pointed at. The language is settled once per run, so a test sets its
 * variables and setting before the first lookup. The last test leaves the assets path alone and
 * checks the tables found there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/files.h"
#include "engine/kits/localization.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Sets locale variables for one test and puts the old values back.
class LocaleEnv {
 public:
  LocaleEnv() {
    // The values are copied into strings before anything is unset, because a pointer from getenv
    // may not outlive a change to the environment.
    for (const char* v : kVars)
      if (const char* old = std::getenv(v)) saved_[v] = old;
    for (const char* v : kVars) ::unsetenv(v);
  }
  // Unsetting comes first so that a variable the test added does not stay behind. If only LANG
  // existed before and the test set LC_ALL, LC_ALL disappears and LANG gets its old value.
  ~LocaleEnv() {
    for (const char* v : kVars) ::unsetenv(v);
    for (auto& [k, v] : saved_) ::setenv(k.c_str(), v.c_str(), 1);
  }
  void Set(const char* var, const char* value) { ::setenv(var, value, 1); }

 private:
  // Only these names are cleared and restored; another name passed to Set would leak into later
  // tests.
  static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::string> saved_;
};

// Gives the coroutine test a component to start its routine on.
struct Host : Behaviour {};

void WriteTables(const fs::path& assets) {
    // The gaps are what the tests look up: ok lacks pt-BR, only-german lacks English, empty holds
    // texts of no length, bad holds a number, and pt-BR has no display name.
    files::WriteText((assets / "Localization/MainTable.json").string(), R"({
      "languages": [{"code": "en", "name": "English"}, {"code": "de", "name": "Deutsch"}, {"code": "pt-BR"}],
      "entries": {
        "play-now": {"en": "Play Now", "de": "Jetzt spielen", "pt-BR": "Jogar"},
        "ok": {"en": "OK", "de": "OK"},
        "only-german": {"de": "Nur Deutsch"},
        "empty": {"en": "", "de": ""},
        "bad": {"en": 5}
      }
    })");
    files::WriteText((assets / "Localization/FontTable.json").string(), R"({
      "languages": [{"code": "en"}, {"code": "de"}],
      "entries": {"font": {"en": "DejaVuSans", "de": "DejaVuSerif"}}
    })");
    files::WriteText((assets / "Localization/Broken.json").string(), R"({"languages": [)");
}

class Tables : public ::testing::Test {
 protected:
  // Member order matters: the environment is cleared before the harness starts and restored after
  // it is gone, and assets needs h to be built already. The old assets path is read before SetUp
  // replaces it.
  LocaleEnv env;
  test::Harness h;
  std::string saved = Application::assetsPath();
  fs::path assets = h.dataDir() / "assets";

  void SetUp() override {
    Application::SetAssetsPath(assets.string());
    WriteTables(assets);
  }
  void TearDown() override { Application::SetAssetsPath(saved); }
};
}  // namespace

TEST(RunLanguage, FromTheSettingElseTheLocaleElseEnglish) {
  // A null pointer leaves that variable unset, or the language setting untouched.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* setting;
    const char* expected;
  };
  std::vector<Case> cases = {
      {nullptr, nullptr, "de_DE.UTF-8", nullptr, "de"},
      {nullptr, nullptr, "de_AT", nullptr, "de"},
      {"en_GB.UTF-8", nullptr, "de_DE.UTF-8", nullptr, "en"},  // LC_ALL wins
      {nullptr, "de_CH", "en_US", nullptr, "de"},              // then LC_MESSAGES
      {"C", nullptr, "de_DE.UTF-8", nullptr, "en"},            // the C locale is English
      {nullptr, nullptr, "ja_JP.UTF-8", nullptr, "en"},        // not available
      {nullptr, nullptr, "pt_BR.UTF-8", nullptr, "pt-BR"},
      {nullptr, nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, "en_US", "de", "de"},  // the setting wins
      {nullptr, nullptr, "de_DE", "xx", "de"},  // an unavailable setting falls back to the locale
  };
  std::string saved = Application::assetsPath();
  for (auto& c : cases) {
    // Built anew in each pass, so variables set for one case cannot reach the next.
    LocaleEnv local;
    if (c.lcAll) local.Set("LC_ALL", c.lcAll);
    if (c.lcMessages) local.Set("LC_MESSAGES", c.lcMessages);
    if (c.lang) local.Set("LANG", c.lang);
    test::Harness run;  // a fresh run chooses afresh
    Application::SetAssetsPath((run.dataDir() / "assets").string());
    WriteTables(run.dataDir() / "assets");
    // This has to come before currentLanguage, since a setting made later no longer changes the
    // running language.
    if (c.setting) Localization::SetLanguageSetting(c.setting);
    EXPECT_EQ(Localization::currentLanguage(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-") << " " << (c.setting ? c.setting : "-");
  }
  Application::SetAssetsPath(saved);
}

TEST_F(Tables, OneLanguagePerRun) {
  env.Set("LANG", "de_DE.UTF-8");
  // This first query fixes German for the run; the setting below is then only announced in the
  // log.
  EXPECT_EQ(Localization::currentLanguage(), "de");
  Localization::SetLanguageSetting("en");
  EXPECT_EQ(Localization::currentLanguage(), "de");
  EXPECT_TRUE(h.LogContains("applies from the next run"));
}

TEST(LocaleMatching, BestAvailableLanguage) {
  std::vector<Language> avail = {{"en", ""}, {"pt", ""}, {"pt-BR", ""}, {"zh-Hans", ""}};
  // The encoding suffix is ignored and pt_BR matches pt-BR, although plain pt comes earlier in the
  // list. pt_PT has no entry of its own and gets pt.
  EXPECT_EQ(Localization::MatchLocale("pt_BR.UTF-8", avail), "pt-BR");
  EXPECT_EQ(Localization::MatchLocale("pt_PT", avail), "pt");
  EXPECT_EQ(Localization::MatchLocale("zh_CN.UTF-8", avail), "zh-Hans");
  EXPECT_EQ(Localization::MatchLocale("EN_us", avail), "en");
  EXPECT_EQ(Localization::MatchLocale("en_US@euro", avail), "en");
  EXPECT_EQ(Localization::MatchLocale("C", avail), "");
  EXPECT_EQ(Localization::MatchLocale("POSIX", avail), "");
  EXPECT_EQ(Localization::MatchLocale("", avail), "");
  EXPECT_EQ(Localization::MatchLocale("fr_FR", avail), "");
}

TEST_F(Tables, AMissingTextFallsBackToEnglishThenToTheKeyWithOneLogLine) {
  env.Set("LANG", "de_DE.UTF-8");
  const StringTable* t = Localization::GetTable("MainTable");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetText("play-now"), "Jetzt spielen");
  EXPECT_EQ(t->GetText("play-now", "pt-BR"), "Jogar");
  EXPECT_EQ(t->GetText("ok", "pt-BR"), "OK");  // English
  EXPECT_EQ(t->GetText("ok", "pt-BR"), "OK");
  // Two lookups of the same gap, one log line.
  EXPECT_EQ(h.LogCount("'ok' has no text in pt-BR in MainTable; using en"), 1);
  EXPECT_EQ(t->GetText("no-such-key"), "no-such-key");
  EXPECT_EQ(t->GetText("no-such-key"), "no-such-key");
  EXPECT_EQ(h.LogCount("'no-such-key' has no text in de in MainTable; using the key"), 1);
  EXPECT_EQ(t->Lookup("no-such-key"), std::nullopt);
  // The fallback goes to English and then the key, never to another language: the German text
  // exists but is not used here.
  EXPECT_EQ(t->GetText("only-german", "en"), "only-german");
  EXPECT_EQ(t->GetText("only-german"), "Nur Deutsch");
  EXPECT_EQ(t->Lookup("empty"), std::optional<std::string>(""));  // empty is a text, not a gap
  // Find reports a gap as nullopt, where GetText would put a substitute in its place.
  EXPECT_EQ(t->Find("bad", "en"), std::nullopt);
  EXPECT_TRUE(h.LogContains("'bad' in en is not a string"));
  EXPECT_EQ(t->Find("play-now", "fr"), std::nullopt);
}

TEST_F(Tables, KeysLanguagesAndFonts) {
  const StringTable* t = Localization::GetTable("MainTable");
  ASSERT_NE(t, nullptr);
  // Keys come in document order, not sorted, and include bad although its value is unusable.
  EXPECT_EQ(t->keys(), (std::vector<std::string>{"play-now", "ok", "only-german", "empty", "bad"}));
  auto langs = Localization::languages();
  // Three languages, as in MainTable; FontTable lists just two.
  ASSERT_EQ(langs.size(), 3u);
  EXPECT_EQ(langs[1].code, "de");
  EXPECT_EQ(langs[1].name, "Deutsch");
  EXPECT_EQ(langs[2].name, "pt-BR");  // no name: the code
  const StringTable* fonts = Localization::GetTable("FontTable");
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->Find("font", "de"), std::optional<std::string>("DejaVuSerif"));
}

TEST_F(Tables, MissingOrBrokenTablesAreNullAndFailTheAwaitableLookup) {
  EXPECT_EQ(Localization::GetTable("Broken"), nullptr);
  EXPECT_TRUE(h.LogContains("is broken"));
  EXPECT_EQ(Localization::GetTable("Nowhere"), nullptr);
  EXPECT_EQ(Localization::GetTable("../../etc/passwd"), nullptr);
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::string got, failure;
  // The strings are parameters, not captures: a lambda coroutine reaches captures through the
  // closure object, while its parameters are kept in the coroutine frame. They refer to got and
  // failure, which must outlive the routine.
  auto body = [](std::string& out, std::string& fail) -> Routine {
    auto t = Localization::LookupAsync("MainTable", "play-now");
    co_await t;
    out = t.Result().value_or("?");
    try {
      // A table that cannot be loaded surfaces as an exception at the co_await, so the line after
      // it runs only if the lookup wrongly succeeds.
      co_await Localization::LookupAsync("Nowhere", "play-now");
      fail = "no";
    } catch (const std::exception& e) {
      fail = e.what();
    }
  };
  host->StartCoroutine(body(got, failure));
  // Both lookups have to finish within these three steps, or the strings checked below are still
  // unset.
  h.Step(3);
  EXPECT_EQ(got, "Play Now");
  EXPECT_EQ(failure, "Localization: the table Nowhere cannot be loaded");
}

TEST(PackagedTables, EveryLanguageHasEveryTextAndAFont) {
  // With no locale variables the run is in English, which the two GetText checks below rely on.
  LocaleEnv env;
  test::Harness h;
  const StringTable* main = Localization::GetTable("MainTable");
  const StringTable* fonts = Localization::GetTable("FontTable");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(main->GetText("play-now"), "Play Now");
  EXPECT_EQ(main->GetText("ok"), "OK");
  for (auto& lang : main->languages()) {
    // Find is used because GetText would hide a missing translation behind the English text.
    for (auto& key : main->keys()) EXPECT_TRUE(main->Find(key, lang.code)) << key << " in " << lang.code;
    EXPECT_TRUE(fonts->Find("font", lang.code)) << lang.code;
  }
  EXPECT_TRUE(h.logLines().empty());
}
