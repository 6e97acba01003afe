// mapped_read.h: a large regular file counted through a mapping, so its bytes
// are never read into the program, and its parts counted at once.
#pragma once

#include <cstddef>

#include "study/engines/fileutil/text_files.h"

namespace study {

// Adds the first "size" bytes of "fd" to "reader" and returns how many it
// added: fewer when the file was cut short while it was being counted (the
// bytes up to the last whole piece before the missing page), none when it
// cannot be mapped. Reading may go on from there.
std::size_t add_mapped(int fd, std::size_t size, TextStreamReader& reader);

}  // namespace study
