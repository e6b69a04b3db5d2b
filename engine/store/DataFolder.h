#pragma once
// Where the game keeps what it writes for this user.

#include <filesystem>
#include <string>

namespace engine {

// $XDG_DATA_HOME/riddlestage when that is set to an absolute path, else
// $HOME/.local/share/riddlestage, else riddlestage-data in the working folder.
// Only computes the path; nothing is created.
std::filesystem::path DefaultDataFolder();

// Creates `folder` and its parents as needed. False with a message naming the
// folder when it cannot be created or something other than a folder is there.
bool EnsureFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace engine
