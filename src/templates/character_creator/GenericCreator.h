#pragma once
// An open-ended creator: a figure made of parts, each with options. The child picks a category
// button (one per part), then an option button, and the figure changes at once. The last choice
// of every part is saved and shown again the next time. No end and no score.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "templates/character_creator/CategoryItemGenericCreator.h"
#include "templates/character_creator/IGenericPart.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

class GenericCreator : public engine::Behaviour {
 public:
  // Scene data. Off: no menus, the saved choices are only put on the figure.
  bool _inputData = true;
  engine::Ref<engine::Transform> _categoryOptionsParentTransform;
  engine::Ref<engine::Transform> _partOptionsParentTransform;
  // Copied once per part (a CategoryItemGenericCreator) and once per option shown (a
  // PartItemGenericCreator).
  engine::Prefab _categoryItemTemplate;
  engine::Prefab _creationPartTemplate;
  engine::Ref<engine::AudioClip> _categorySelectSound;
  // Raised at the end of the start.
  engine::Event<> OnPartsLoaded;
  // Raised on every category tap before the category is selected, and on every option tap
  // before the option is put on.
  engine::Event<> OnCategoryChanged;
  engine::Event<> OnPartChanged;

  void Awake() override;
  void Start() override;
  // The saved option of the part (option 0 without one, or when the saved one is gone).
  void LoadPartData(IGenericPart& part);
  void SetCategoryIcon(IGenericPart& part, CategoryItemGenericCreator* button);
  // The option buttons of one part, the saved one marked.
  void UpdateLoadedParts(IGenericPart& part);
  const std::vector<engine::Ref<GenericCreationPartBase>>& Parts() const { return _allCategories; }
  // The saved option of the part, 0 without one or when it is out of range.
  static int SavedOption(const IGenericPart& part);

 private:
  void OnCategoryTap(GenericCreationPartBase* part, CategoryItemGenericCreator* item);
  void OnOptionTap(GenericCreationPartBase* part, PartItemGenericCreator* item, int index);
  std::vector<engine::Ref<GenericCreationPartBase>> _allCategories;
};

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
