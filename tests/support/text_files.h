// text_files.h: the unit tests' files: each test binary's own directory,
// whole files written and read back, and text with every kind of line end.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

inline std::string directory() {
  static std::string made = [] {
    std::string pattern = ::testing::TempDir() + "textfile_XXXXXX";
    return std::string(mkdtemp(pattern.data())) + "/";
  }();
  return made;
}

inline std::string path(const std::string& name) {
  return directory() + name;
}

inline void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool exists(const std::string& name) {
  return access(name.c_str(), F_OK) == 0;
}

// Bytes in which carriage returns and line feeds come singly, in pairs and in runs.
inline std::string random_bytes(std::size_t size, unsigned seed, bool with_ctrl_z) {
  std::mt19937 random(seed);
  const char pick[] = {'\r', '\n', ' ', 'a', 'Z', '\xff', '\0', '\r', '\n', 'q'};
  std::string bytes;
  while (bytes.size() < size) {
    unsigned roll = random() % 100;
    if (roll < 70)
      bytes += std::string(random() % 40, 'x');
    else
      bytes += pick[random() % sizeof pick];
  }
  bytes.resize(size);
  if (!with_ctrl_z)
    for (char& c : bytes)
      if (c == 26) c = 'y';
  return bytes;
}
