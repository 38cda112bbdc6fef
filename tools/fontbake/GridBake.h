#pragma once

// The interface's bitmap font: one glyph per cell of a square-celled grid, the cell of a character being its code,
// and a JSON description of the grid (counts, first code, advance factors, remapped characters) beside the PNG.

#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fontbake {

// Writes <stem>.png and <stem>.json; 0 on success, else a process exit status after a message on stderr.
int BakeGrid(FT_Face face, int cellPixels, const std::filesystem::path& stem);

} // namespace fontbake
