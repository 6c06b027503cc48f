/*
 * Looks up the masking graphic afresh on each call, so a mask without one counts as disabled.
 */
#include "engine/ui/mask.h"

#include "engine/core/gameobject.h"
#include "engine/ui/graphic.h"

namespace engine {

Graphic* Mask::graphic() const { return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr; }

bool Mask::MaskEnabled() const { return IsActive() && graphic() != nullptr; }

}  // namespace engine
