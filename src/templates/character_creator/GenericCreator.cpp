/*
 * Builds the category and option menus and keeps the figure, the buttons and the saved choices in
 * step. Start dresses every part from its saved option, makes one category button per part and
 * opens the first category. A category tap rebuilds the option buttons; an option tap changes the
 * part and saves the index. The saved preference is the only record of the choice, so marks and
 * dynamic icons are read back from it. The two change events clear the old selection before a new
 * one is marked.
 */
#include "templates/character_creator/GenericCreator.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "services/audio/AudioHandler.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

using namespace engine;

namespace {
void DestroyChildren(Transform* parent) {
  if (!parent) return;
  // Counted down because each immediate destroy shortens the child list; counting up would skip
  // children.
  for (int i = parent->childCount() - 1; i >= 0; --i) DestroyImmediate(parent->GetChild(i)->gameObject());
}

void Play(AudioClip* clip) {
  if (!clip) return;
  if (auto* audio = AudioHandler::Instance()) audio->PlaySound(clip);
}
}  // namespace

int GenericCreator::SavedOption(const IGenericPart& part) {
  // A part without a saved choice falls back to option 0 without a warning.
  if (!PlayerPrefs::HasKey(part.PartKey())) return 0;
  const int saved = PlayerPrefs::GetInt(part.PartKey());
  // The number of options may have shrunk since the choice was saved: with 5 options, a saved 7
  // gives 0. The stored value itself is not rewritten, so the warning returns on each read until a
  // new option is tapped.
  if (saved < 0 || saved >= part.GetPartCount()) {
    log::Warning("GenericCreator: the saved option " + std::to_string(saved) + " of " + part.PartKey() +
                 " is gone; option 0 is shown");
    return 0;
  }
  return saved;
}

void GenericCreator::Awake() {
  // Without input no menus are built, so the children of both menu parents are left alone.
  if (!_inputData) return;
  // Placeholders left in the scene.
  DestroyChildren(_partOptionsParentTransform.get());
  DestroyChildren(_categoryOptionsParentTransform.get());
}

void GenericCreator::Start() {
  // Taken at the start, not at the wake: while an object tree is being switched on, the
  // creator may wake before its descendants count as active.
  _allCategories.clear();
  for (GenericCreationPartBase* part : gameObject()->GetComponentsInChildren<GenericCreationPartBase>())
    _allCategories.emplace_back(part);
  for (size_t i = 0; i < _allCategories.size(); ++i) {
    GenericCreationPartBase* part = _allCategories[i].get();
    if (!part) continue;
    LoadPartData(*part);
    // The figure is already dressed at this point; only the menu is left out when there is no
    // input.
    if (!_inputData) continue;
    GameObject* copy = _categoryItemTemplate ? Instantiate(_categoryItemTemplate, _categoryOptionsParentTransform.get()) : nullptr;
    auto* item = copy ? copy->GetComponent<CategoryItemGenericCreator>() : nullptr;
    if (!item) {
      log::Warning("GenericCreator: the category button has no CategoryItemGenericCreator; no menu for " + part->PartKey());
      continue;
    }
    // The part keeps its button so that an option tap can later refresh the category's icon.
    part->SetCategoryButtonReference(item);
    SetCategoryIcon(*part, item);
    item->UniqueID = part->PartKey();
    // Every category button listens for the change event and deselects itself; the tapped one is
    // selected after the event, so one remains marked.
    OnCategoryChanged.AddListener(item, [item = Ref<CategoryItemGenericCreator>(item)] {
      if (item) item->UpdateSelection(false);
    });
    // The tap handler outlives this loop, so it holds references and checks them instead of
    // relying on raw pointers.
    Ref<GenericCreator> self(this);
    Ref<GenericCreationPartBase> p(part);
    Ref<CategoryItemGenericCreator> c(item);
    if (auto* button = item->Button())
      button->onTap.AddListener(item, [self, p, c] {
        if (self && p && c) self->OnCategoryTap(p.get(), c.get());
      });
    // Opens the first category as a tap would, select sound included. If the first part is missing
    // or gets no button, no category is opened at the start.
    if (i == 0) OnCategoryTap(part, item);
  }
  // The last subscriber: once every category item is deselected, the shown options' buttons
  // stop listening (they are about to be rebuilt).
  OnCategoryChanged.AddListener(this, [this] { OnPartChanged.RemoveAllListeners(); });
  OnPartsLoaded.Invoke();
}

void GenericCreator::LoadPartData(IGenericPart& part) {
  // Checked before the saved option is read, as there is no option to put on, not even option 0.
  if (part.GetPartCount() < 1) {
    log::Warning("GenericCreator: " + part.PartKey() + " has no options");
    return;
  }
  part.UpdatePart(SavedOption(part));
}

void GenericCreator::SetCategoryIcon(IGenericPart& part, CategoryItemGenericCreator* button) {
  if (!button) return;
  if (!part.ShowDynamicCategoryIcon()) {
    button->SetIcon(part.StaticCategoryIcon());
    return;
  }
  // The icon follows the saved preference, not an argument, so a caller that changes the option
  // has to save it first.
  if (const IPartOption* option = part.GetPartOption(SavedOption(part))) button->SetIcon(option->PartIcon());
}

void GenericCreator::OnCategoryTap(GenericCreationPartBase* part, CategoryItemGenericCreator* item) {
  // Raised first: it deselects all category buttons, and only then is the tapped one marked and
  // its options built.
  OnCategoryChanged.Invoke();
  item->SelectCategory();
  Play(_categorySelectSound.get());
  UpdateLoadedParts(*part);
}

void GenericCreator::UpdateLoadedParts(IGenericPart& part) {
  DestroyChildren(_partOptionsParentTransform.get());
  const int selected = SavedOption(part);
  // Option taps need the base class. For a part of another kind the cast gives null, and the
  // handler's check makes its buttons do nothing.
  auto* base = dynamic_cast<GenericCreationPartBase*>(&part);
  for (int index = 0; index < part.GetPartCount(); ++index) {
    GameObject* copy = _creationPartTemplate ? Instantiate(_creationPartTemplate, _partOptionsParentTransform.get()) : nullptr;
    auto* item = copy ? copy->GetComponent<PartItemGenericCreator>() : nullptr;
    if (!item) {
      log::Warning("GenericCreator: the option button has no PartItemGenericCreator");
      // Every option button is copied from the same template, so the remaining copies would fail
      // in the same way.
      return;
    }
    if (const IPartOption* option = part.GetPartOption(index)) item->SetIcon(option->PartIcon());
    OnPartChanged.AddListener(item, [item = Ref<PartItemGenericCreator>(item)] {
      if (item) item->DeSelectCategory();
    });
    Ref<GenericCreator> self(this);
    Ref<GenericCreationPartBase> p(base);
    Ref<PartItemGenericCreator> it(item);
    if (auto* button = item->Button())
      button->onTap.AddListener(item, [self, p, it, index] {
        if (self && p && it) self->OnOptionTap(p.get(), it.get(), index);
      });
    if (index == selected) item->UpdateSelection(true);
  }
}

void GenericCreator::OnOptionTap(GenericCreationPartBase* part, PartItemGenericCreator* item, int index) {
  // Deselects every option button shown, so the tapped one can then be marked alone.
  OnPartChanged.Invoke();
  part->UpdatePart(index);
  item->UpdateSelection(true);
  // Saved before the icon is refreshed below, because SetCategoryIcon reads the preference; the
  // other way round, a dynamic icon would show the previous choice.
  PlayerPrefs::SetInt(part->PartKey(), index);
  part->OnPartSwitchEvent().Invoke();
  SetCategoryIcon(*part, part->CategoryButtonReference());
  Play(part->SwitchSound());
  if (ParticleSystem* particles = part->SwitchParticles()) particles->Play();
}

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
