#pragma once
// Everything of the video module.
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"
#include "engine/video/video_system.h"
#include "engine/video/video_writer.h"
