#pragma once

// The built-in notebook a first start writes: its text, tree, icon and read-only text.
#include "app/fallbacknotebook.h"

namespace BuiltinNotebook = FallbackNotebook;
