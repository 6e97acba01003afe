// remove_tree.h: removing a case's working directory, whatever a program
// left in it: trees ten thousand deep, directories it shut, millions of
// names.
#pragma once

#include <filesystem>

// Removes "directory" and everything below it. The work is linear in the
// entries and the descriptors it holds open are few and bounded: a subtree
// deeper than eight levels is moved up beside the rest and removed in
// its turn. What cannot be removed stays; nothing is thrown.
void remove_tree(const std::filesystem::path& directory) noexcept;
