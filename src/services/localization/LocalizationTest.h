#pragma once
// A test scene that shows every language's text side by side: a drop-down of the main table's
// keys and one row per language.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/kits/localization.h"
#include "engine/ui/ui.h"

namespace game::MavoPlugin::Modules::Localization {

class LocalizationTest : public engine::Behaviour {
 public:
  std::string _mainTable = std::string(engine::Localization::kMainTable);
  engine::Ref<engine::Dropdown> _dropdown;
  // A row: an object with a Text.
  engine::Prefab _localizedTextTemplate;
  engine::Ref<engine::Transform> _content;
  std::vector<std::string> _keys;

  void Start() override;
  const std::vector<engine::Ref<engine::Text>>& rows() const { return rows_; }

 private:
  void OnKeyChanged(int index);
  engine::Routine ShowText(engine::Ref<engine::Text> row, engine::Language language, std::string key, bool withName);
  std::vector<engine::Ref<engine::Text>> rows_;
  std::vector<engine::Language> languages_;
};

}  // namespace game::MavoPlugin::Modules::Localization
