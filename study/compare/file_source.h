// file_source.h: the command's input files (and standard input) as byte
// sources for the parsers, read a chunk at a time; and its output files.
#pragma once

#include <string>

#include "study/inputs/line_reader.h"

namespace study {

class FileSource : public ByteSource {
 public:
  // "-" is standard input. Throws std::runtime_error when it cannot be opened.
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::size_t read(char* into, std::size_t size) override;
  std::size_t size_hint() const override;

 private:
  std::string path_;
  int fd_;
};

// Writes `contents` to `path` ("-": standard output); throws
// std::runtime_error naming the file when any write fails.
void write_output(const std::string& path, const std::string& contents);

}  // namespace study
