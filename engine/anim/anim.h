#pragma once
// Everything of the animation module.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_data.h"
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/anim/curve.h"
#include "engine/anim/properties.h"
#include "engine/anim/system.h"
