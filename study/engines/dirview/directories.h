// directories.h: the engines of the directory diagrams: the directory as a
// tree, each part with what the program draws for it, in words, for a
// reader who cannot see the picture (pixel coordinates on the 640 x 480
// screen, the colours by name).
#pragma once

#include <string>
#include <vector>

namespace study {

struct DirectoryNode {
  std::string name;
  std::string drawn;  // what stands for this part in the picture
  std::vector<DirectoryNode> children;
};

struct DirectoryRun {
  DirectoryNode root;
  std::vector<std::string> notes;
};

// flatcat: one directory, a cell per file name, ten to a row.
DirectoryRun run_flatcat(const std::vector<std::string>& files);

// usercat: the directories of the first level, each with its own files.
struct UserDirectory {
  std::string name;
  std::vector<std::string> files;
};
DirectoryRun run_usercat(const std::vector<UserDirectory>& directories);

// roottree: a root box and a circle per file in equal slots of the width.
DirectoryRun run_roottree(const std::string& root, const std::vector<std::string>& files);

// The name of colour number 0 to 15 of the 16-colour screen.
std::string colour_name(int colour);

}  // namespace study
