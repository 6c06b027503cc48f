#pragma once
// The look the drawn-path games share: a line fill material whose texture is one round dot and a
// gap, repeated along the line by its tiling (each stroke copies it).
#include <memory>

#include "engine/render/material.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

// A dot `dotPixels` wide and tall in a texture `periodPixels` wide (the rest is the gap).
std::shared_ptr<engine::Material> DottedLineMaterial(int dotPixels, int periodPixels);

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
