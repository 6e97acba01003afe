// textfile_internal.h: what the text streams (textfile.cpp) and the copy
// (copy.cpp) share. Programs never include it.
#pragma once

#include <sys/stat.h>

#include <string>

#include "textfile/textfile.h"

namespace text_streams {

// textfile.cpp: why the last opening or closing failed, as file_failed
// reports it; "fail" also sets errno.
void fail(const std::string& reason, int error);
void fail_with_errno(const std::string& name, int error);
const std::string& last_failure();

TextFile* make_stream(int fd, bool writing, const std::string& name);
void free_stream(TextFile* file);
bool same_inode(const struct stat& a, const struct stat& b);

// copy.cpp: a complete copy's temporary file renamed over its destination;
// false, errno saying why, when it cannot be.
bool rename_temporary(const TextFile* file);

// The copy is over: its temporary file is removed (unless it was renamed,
// or "remove" is false) and so is its exit step.
void forget_temporary(const TextFile* file, bool remove);

}  // namespace text_streams
