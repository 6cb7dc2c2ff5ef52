#pragma once
// The data folder holds the register: the user's alone, its folders 0700 and its files 0600.
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::os {

// Takes group and other access from `root` and everything under it that this user owns; links are
// not followed and left as they are. What could not be made private, one text each ("<path>:
// <error>"); the walk goes on past them.
std::vector<std::string> make_private_tree(const std::filesystem::path& root);

}  // namespace vantrel::os
