#pragma once
// Every SDK interface and its local stand-in, and the registry that hands them out.
#include "engine/sdk/registry.h"
