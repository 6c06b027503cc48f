#pragma once
// A part of a creator's figure (head, hair, eyes, clothes...): its options, the saved-preference
// key of the chosen one, and how an option is put on the figure. The part kinds differ only in
// that last step; what they hold in common is GenericCreationPartBase.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

class CategoryItemGenericCreator;

class IPartOption {
 public:
  virtual ~IPartOption() = default;
  virtual std::shared_ptr<engine::Sprite> PartIcon() const = 0;
};

class IGenericPart {
 public:
  virtual ~IGenericPart() = default;
  virtual const std::string& PartKey() const = 0;
  virtual engine::AudioClip* SwitchSound() const = 0;
  virtual engine::ParticleSystem* SwitchParticles() const = 0;
  virtual engine::Event<>& OnPartSwitchEvent() = 0;
  virtual CategoryItemGenericCreator* CategoryButtonReference() const = 0;
  virtual void SetCategoryButtonReference(CategoryItemGenericCreator* item) = 0;
  virtual bool ShowDynamicCategoryIcon() const = 0;
  virtual std::shared_ptr<engine::Sprite> StaticCategoryIcon() const = 0;
  virtual int GetPartCount() const = 0;
  // Null outside 0 .. count - 1.
  virtual const IPartOption* GetPartOption(int index) const = 0;
  virtual void UpdatePart(int partIndex) = 0;
};

// The settings every part kind keeps, as plain scene data.
class GenericCreationPartBase : public engine::Behaviour, public IGenericPart {
 public:
  std::string _partKey;
  engine::Ref<engine::AudioClip> _switchSound;
  engine::Ref<engine::ParticleSystem> _switchParticles;
  engine::Event<> _onPartSwitchEvent;
  bool _showDynamicCategoryIcon = false;
  std::shared_ptr<engine::Sprite> _staticCategoryIcon;

  const std::string& PartKey() const override { return _partKey; }
  engine::AudioClip* SwitchSound() const override { return _switchSound.get(); }
  engine::ParticleSystem* SwitchParticles() const override { return _switchParticles.get(); }
  engine::Event<>& OnPartSwitchEvent() override { return _onPartSwitchEvent; }
  CategoryItemGenericCreator* CategoryButtonReference() const override;
  void SetCategoryButtonReference(CategoryItemGenericCreator* item) override;
  bool ShowDynamicCategoryIcon() const override { return _showDynamicCategoryIcon; }
  std::shared_ptr<engine::Sprite> StaticCategoryIcon() const override { return _staticCategoryIcon; }

 private:
  engine::Ref<CategoryItemGenericCreator> _categoryButtonReference;
};

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
