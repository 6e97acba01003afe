// textfile_internal.h: what the copy (copy.cpp) takes from the text streams
// (textfile.cpp); the streams know the copy only by a stream's "finish".
// Programs never include it.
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

}  // namespace text_streams
