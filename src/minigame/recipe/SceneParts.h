#pragma once
// Building blocks of a recipe game's step scenes: pictures from the art catalogue, drag items
// with their placement pose, drop targets, hold-to-act tools, tappables, tracing games over a
// packaged shape, the backdrop and the camera's touch set-up.
#include <string>

#include "minigame/touch/basic/Container.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::RecipeKit {

// Sorting orders of the layers of a step scene (all on the "Default" layer).
enum Order { Back = 0, Table = 2, Item = 10, Front = 30, Trace = 50 };

struct Pose {
  engine::Vector3 position{0.0f};
  engine::Vector3 eulerAngles{0.0f};
  engine::Vector3 scale{1.0f};
};

// A picture `height` world units tall at a local position.
engine::GameObject* Picture(const std::string& name, engine::Transform* parent, const std::string& key, float height,
                            engine::Vector2 at, int order, engine::Color tint = engine::Color::white());
// The width of a picture of `key` drawn `height` tall.
float WidthOf(const std::string& key, float height);

// A picture the child drags: box collider, draggable (off until its step), sprite group over its
// renderers and the placement tween to `pose`.
engine::GameObject* DragItem(const std::string& name, engine::Transform* parent, const std::string& key, float height,
                             engine::Vector2 at, int order, const Pose& pose);
// The same kit on an object built already (a parent of several pictures).
void MakeDragItem(engine::GameObject* item, engine::Vector2 size, const Pose& pose);

// A drop target of `tag` on the object: a box collider of `size` around `offset`.
MavoBase::GameUtils::Scripts::Basic::Container* Target(engine::GameObject* object, engine::Vector2 size,
                                                       const std::string& tag, engine::Vector2 offset = {0, 0});

// A tool held over a target: the picture on a child "Body" (the animation moves it there while
// the finger moves the tool), draggable, trigger, sprite group and a looping work sound.
engine::GameObject* HoldTool(const std::string& name, engine::Transform* parent, const std::string& key, float height,
                             engine::Vector2 at, int order, const std::string& loopSound);

// A tapped switch or door: collider of `size`, not tappable until its step.
void MakeTappable(engine::GameObject* object, engine::Vector2 size);

// A tracing game over the packaged shape `shape`, placed at `at` with `degrees` of turn and
// `scale`: a dotted guide, a brush (`brushKey`) that leaves a trail, the picture the painter
// reveals (`revealKey`, drawn clear: the trail shows it), the trace input and its tracing
// manager. Built inactive.
engine::GameObject* TracingGame(const std::string& name, engine::Transform* parent, const std::string& shape,
                                engine::Vector2 at, float degrees, float scale, const std::string& brushKey,
                                const std::string& revealKey);

// The picture `key` fitted into `size` behind every step (the "Background" sorting layer).
void Backdrop(engine::Transform* parent, const std::string& key, engine::Vector2 size);

// Makes sure the main camera hits the touch kit's colliders.
void PrepareCamera();

}  // namespace game::RecipeKit
