#pragma once
// The painting components: a manager that paints one sprite object's texture copy with brush
// stamps (the finger's strokes or single stamps from code), with shared brush settings, a global
// switch for finger input and undo/redo states. Paint lands only where the source material's
// "_MaskTex" is opaque (the alpha-mask material, applied on the CPU bytes).
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/kits/paint/brush.h"
#include "engine/kits/paint/history.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine::paint {

class PaintManager;

// A brush: size in world units across, colour and shape (null: round).
class Brush {
 public:
  float Size = 0.2f;
  engine::Color Color = engine::Color::white();
  const std::shared_ptr<Texture>& SourceTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }

 private:
  std::shared_ptr<Texture> texture_;
};

enum class PaintToolType { Brush = 0, Bucket = 1 };

// The pattern settings of a tool.
struct ToolSettings {
  bool UsePattern = false;
  std::shared_ptr<Texture> PatternTexture;
  Vector2 PatternScale{1.0f, 1.0f};
};

// The tool a manager paints with.
struct PaintTool {
  PaintToolType Type = PaintToolType::Brush;
  ToolSettings Settings;
};

// Shared settings every manager uses while `UseSharedSettings` is on.
class PaintController {
 public:
  static bool UseSharedSettings;
  static Brush& SharedBrush();
};

// The global switch of finger strokes.
class InputController {
 public:
  static bool Enabled;
};

// Undo and redo of one manager's painting.
class StatesController {
 public:
  explicit StatesController(PaintManager& m) : manager_(m) {}
  void EnableRecording() { history_.EnableRecording(); }
  void DisableRecording() { history_.DisableRecording(); }
  bool recording() const { return history_.recording(); }
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  void Undo();
  void Redo();
  PaintHistory& history() { return history_; }

 private:
  PaintManager& manager_;
  PaintHistory history_;
};

// Strokes and single stamps of one manager.
class PaintObject {
 public:
  explicit PaintObject(PaintManager& m) : manager_(m) {}
  // Strokes from the pointer land only while this is on (and InputController::Enabled).
  bool ProcessingInput = false;
  // One stamp centred on a texel of the painted texture.
  void DrawPoint(Vector2Int texel, float pressure = 1.0f);
  // Closes the current stroke as one recorded state.
  void FinishPainting();

 private:
  friend class PaintManager;
  PaintManager& manager_;
};

class PaintManager : public Behaviour {
 public:
  PaintManager();
  ~PaintManager() override;

  // What it paints: a sprite object; its renderer then shows the painted copy.
  Ref<GameObject> ObjectForPainting;
  // Source material: the texture named `ShaderTextureName` (else the sprite's) is copied and
  // painted; its "_MaskTex" limits the paint.
  std::shared_ptr<engine::Material> Material;
  std::string ShaderTextureName = "_MainTex";
  engine::paint::PaintMode PaintMode = engine::paint::PaintMode::Default;
  // Strokes rub the picture away instead of painting on it (a scratch layer), whatever the paint
  // mode the brush settings choose.
  bool Erases = false;
  engine::paint::Brush Brush;
  PaintTool Tool;

  bool Initialized() const { return initialized_; }
  engine::paint::PaintObject& PaintObject() { return paintObject_; }
  engine::paint::StatesController& StatesController() { return states_; }
  const std::shared_ptr<Texture2D>& GetResultTexture() const { return result_; }
  const std::shared_ptr<Texture2D>& MaskTexture() const { return mask_; }
  // (Re)reads the source texture and mask; painting starts again from the source.
  void Init();

  // Paints where the pointer is now, once per frame (Update does it too): a stroke that starts
  // in a press handler shows in that same frame.
  void PaintAtPointer();
  // World point to a texel of the painted texture; false when the object has no sprite.
  bool WorldToTexel(Vector3 world, Vector2& texel) const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class engine::paint::PaintObject;
  friend class engine::paint::StatesController;
  StampStyle CurrentStyle() const;
  void StampAt(Vector2 from, Vector2 to, bool line);
  void Upload(const RectInt& r);

  engine::paint::PaintObject paintObject_{*this};
  engine::paint::StatesController states_{*this};
  bool initialized_ = false;
  std::shared_ptr<Texture2D> result_, mask_;
  std::shared_ptr<Sprite> shownSprite_, sourceSprite_;
  Ref<SpriteRenderer> renderer_;
  float pixelsPerUnit_ = 100.0f;
  bool stroking_ = false;
  int64_t paintedFrame_ = -1;
  Vector2 last_{0.0f};
};

}  // namespace engine::paint
