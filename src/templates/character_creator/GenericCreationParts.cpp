/*
 * Puts a chosen option on the figure, by switching objects on and off or by handing sprites to
 * renderers. Each UpdatePart asks GetPartOption for the option and gets null for an index out of
 * range. The two sprite kinds share Dress, which pairs renderers and sprites by position.
 */
#include "templates/character_creator/GenericCreationParts.h"

#include <string>

#include "engine/core/log.h"
#include "templates/character_creator/CategoryItemGenericCreator.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

using namespace engine;

CategoryItemGenericCreator* GenericCreationPartBase::CategoryButtonReference() const { return _categoryButtonReference.get(); }
void GenericCreationPartBase::SetCategoryButtonReference(CategoryItemGenericCreator* item) { _categoryButtonReference = item; }

namespace {
// Renderer k shows sprite k; a list shorter than the renderers leaves the rest as they are.
void Dress(const std::vector<Ref<SpriteRenderer>>& renderers, const std::vector<std::shared_ptr<Sprite>>& sprites,
           const std::string& key) {
  for (size_t k = 0; k < renderers.size(); ++k) {
    // With three renderers and two sprites, renderers 0 and 1 change, then k = 2 logs the warning
    // and stops.
    if (k >= sprites.size()) {
      log::Warning("GenericCreator: an option of " + key + " has fewer sprites than the part has renderers");
      return;
    }
    // An empty renderer slot is skipped but still uses up its index, so the later pairs do not
    // shift.
    if (SpriteRenderer* r = renderers[k].get()) r->set_sprite(sprites[k]);
  }
}
}  // namespace

void GenericCreationPart_Object::UpdatePart(int partIndex) {
  for (const ObjectPartOption& option : _partOptions)
    for (const Ref<GameObject>& part : option.Parts)
      if (part) part->SetActive(false);
  // The cast holds because GetPartOption points into this class's own list of the same option
  // type. An index out of range leaves every listed object hidden.
  if (const auto* option = static_cast<const ObjectPartOption*>(GetPartOption(partIndex)))
    for (const Ref<GameObject>& part : option->Parts)
      if (part) part->SetActive(true);
}

void GenericCreationPart_Sprite::UpdatePart(int partIndex) {
  // Unlike the object kind, an index out of range changes nothing here: the renderers keep their
  // sprites.
  if (const auto* option = static_cast<const SpritePartOption*>(GetPartOption(partIndex)))
    Dress(_partRenderers, option->Parts, _partKey);
}

void GenericCreationPart_SpriteMultiple::UpdatePart(int partIndex) {
  if (const auto* option = static_cast<const SpriteMultiplePartOption*>(GetPartOption(partIndex)))
    for (const SpriteGroup& group : _spriteGroups) Dress(group.SpriteRenderers, option->Sprites, _partKey);
}

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
