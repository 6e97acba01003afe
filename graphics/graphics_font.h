// graphics_font.h: the 8x8 font of the graphics screen, printable ASCII.
#pragma once

#include <cstdint>

// The eight rows of the letter, top first, the leftmost pixel in the top bit;
// nullptr for a character outside ' '..'~'.
const std::uint8_t* glyph(char c);
