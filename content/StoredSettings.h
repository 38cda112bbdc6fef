#pragma once

// The game's settings and the scenario bookkeeping as the settings store holds them, checked once when the game
// starts, before anything reads them: a key of the wrong type (a text or a float where a number is kept, NaN or an
// infinity), or a number outside what its readers take, is mended in the store (its default, or the nearest bound)
// and each repair is told in the result, naming the key. The readers keep their own guards; this says what was
// wrong, once.

#include "platform/LoadResult.h"
#include "platform/SettingsStore.h"

namespace content {

// Checks platform::Settings(), the store every reader of these keys reads. Source of every repair: "settings".
platform::LoadResult CheckStoredSettings();

} // namespace content
