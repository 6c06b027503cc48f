/*
 * Fills a drop-down with a table's keys and shows the chosen key in each language, one row per
 * language. Start builds the rows and shows the first key; OnKeyChanged later refreshes them
 * through the same ShowText routine. Rows and languages are matched by index, so both lists must
 * keep the same order.
 */
#include "services/localization/LocalizationTest.h"

namespace game::MavoPlugin::Modules::Localization {

void LocalizationTest::Start() {
  const engine::StringTable* table = engine::Localization::GetTable(_mainTable);
  if (!table) return;
  _keys = table->keys();
  languages_ = table->languages();
  if (engine::Dropdown* d = _dropdown.get()) {
    d->ClearOptions();
    d->AddOptions(_keys);
    d->onValueChanged.AddListener(engine::Bind(this, &LocalizationTest::OnKeyChanged));
  }
  // With no keys there is no first text to show, so no rows are made.
  if (_keys.empty()) return;
  for (auto& language : languages_) {
    engine::GameObject* row = engine::Instantiate(_localizedTextTemplate, _content.get());
    engine::Text* text = row ? row->GetComponentInChildren<engine::Text>() : nullptr;
    if (!text) {
      engine::log::Error("LocalizationTest: the row template has no Text");
      return;
    }
    rows_.emplace_back(text);
    StartCoroutine(ShowText(text, language, _keys.front(), true));
  }
}

void LocalizationTest::OnKeyChanged(int index) {
  // The option index is used directly as an index into _keys, which filled the drop-down in the
  // same order.
  if (index < 0 || index >= static_cast<int>(_keys.size())) return;
  // Bounded by both lists, since Start can stop at a bad template and leave fewer rows than
  // languages.
  for (size_t i = 0; i < rows_.size() && i < languages_.size(); ++i)
    StartCoroutine(ShowText(rows_[i], languages_[i], _keys[index], false));
}

engine::Routine LocalizationTest::ShowText(engine::Ref<engine::Text> row, engine::Language language, std::string key,
                                           bool withName) {
  // Waits for the tables (loaded on first use), then reads the key in that row's language.
  engine::Task<std::optional<std::string>> lookup =
      engine::Localization::LookupAsync(_mainTable, key);
  // The awaited text is for the current language and is not used; the wait only ensures the table
  // is loaded before it is read for the row's own language.
  co_await lookup;
  const engine::StringTable* table = engine::Localization::GetTable(_mainTable);
  engine::Text* text = row.get();
  // Tested after the wait, because the row may have been destroyed in the meantime.
  if (!table || !text) co_return;
  std::string value = table->GetText(key, language.code);
  // For a language named "English" and the text "Play", the first showing reads "English: Play"
  // and later ones just "Play".
  text->text = withName ? language.name + ": " + value : value;
  // Only rows without the name prefix switch to the language's font; if the font table has no
  // entry, the current font stays.
  if (!withName) {
    if (const engine::StringTable* fonts = engine::Localization::GetTable(engine::Localization::kFontTable))
      if (auto font = fonts->Find("font", language.code)) text->SetFont(*font);
  }
}

}  // namespace game::MavoPlugin::Modules::Localization
