#pragma once
// The three kinds of creator part: options that are objects (the chosen one shown, the others
// hidden), options that are one sprite per renderer, and options whose sprites go to several
// groups of renderers alike (a left and a right eye).
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "templates/character_creator/IGenericPart.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

struct ObjectPartOption : IPartOption {
  ObjectPartOption(std::shared_ptr<engine::Sprite> icon = nullptr, std::vector<engine::Ref<engine::GameObject>> parts = {})
      : _partIcon(std::move(icon)), Parts(std::move(parts)) {}
  std::shared_ptr<engine::Sprite> _partIcon;
  std::vector<engine::Ref<engine::GameObject>> Parts;
  std::shared_ptr<engine::Sprite> PartIcon() const override { return _partIcon; }
};

struct SpritePartOption : IPartOption {
  SpritePartOption(std::shared_ptr<engine::Sprite> icon = nullptr, std::vector<std::shared_ptr<engine::Sprite>> parts = {})
      : _partIcon(std::move(icon)), Parts(std::move(parts)) {}
  std::shared_ptr<engine::Sprite> _partIcon;
  std::vector<std::shared_ptr<engine::Sprite>> Parts;
  std::shared_ptr<engine::Sprite> PartIcon() const override { return _partIcon; }
};

struct SpriteMultiplePartOption : IPartOption {
  SpriteMultiplePartOption(std::shared_ptr<engine::Sprite> icon = nullptr, std::vector<std::shared_ptr<engine::Sprite>> sprites = {})
      : _partIcon(std::move(icon)), Sprites(std::move(sprites)) {}
  std::shared_ptr<engine::Sprite> _partIcon;
  std::vector<std::shared_ptr<engine::Sprite>> Sprites;
  std::shared_ptr<engine::Sprite> PartIcon() const override { return _partIcon; }
};

struct SpriteGroup {
  std::vector<engine::Ref<engine::SpriteRenderer>> SpriteRenderers;
};

template <class Option>
class GenericCreationPartOf : public GenericCreationPartBase {
 public:
  std::vector<Option> _partOptions;
  int GetPartCount() const override { return static_cast<int>(_partOptions.size()); }
  const IPartOption* GetPartOption(int index) const override {
    return index >= 0 && index < GetPartCount() ? &_partOptions[static_cast<size_t>(index)] : nullptr;
  }
};

class GenericCreationPart_Object : public GenericCreationPartOf<ObjectPartOption> {
 public:
  // Every object of every option hidden, then those of option i shown (an object two options
  // share ends up shown when the chosen one lists it).
  void UpdatePart(int partIndex) override;
};

class GenericCreationPart_Sprite : public GenericCreationPartOf<SpritePartOption> {
 public:
  std::vector<engine::Ref<engine::SpriteRenderer>> _partRenderers;
  // Renderer k shows sprite k of option i.
  void UpdatePart(int partIndex) override;
};

class GenericCreationPart_SpriteMultiple : public GenericCreationPartOf<SpriteMultiplePartOption> {
 public:
  std::vector<SpriteGroup> _spriteGroups;
  // In every group, renderer k shows sprite k of option i.
  void UpdatePart(int partIndex) override;
};

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
