#pragma once
// Where the game keeps the player's files: the --data-dir flag, else $XDG_DATA_HOME/torqueville,
// else $HOME/.local/share/torqueville. The folder (and its parents) is created when missing.
#include "platform/io/IoResult.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tv {

// Reads one environment variable; tests pass their own so they never touch the process environment.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
std::optional<std::string> ProcessEnv(const char* name);

// Works out the folder without touching the disk. An empty override counts as none. XDG_DATA_HOME
// is used only when it is an absolute path (relative values are to be ignored). Fails when neither
// variable gives a folder.
IoResult<std::filesystem::path> ResolveAppDataFolderPath(const std::optional<std::string>& dataDirFlag,
                                                         const EnvLookup& env = ProcessEnv);

// Resolves the folder and makes sure it exists as a folder.
IoResult<std::filesystem::path> ResolveAppDataFolder(const std::optional<std::string>& dataDirFlag,
                                                     const EnvLookup& env = ProcessEnv);

// Creates the folder and its missing parents; fine if it already exists as a folder.
IoStatus EnsureFolder(const std::filesystem::path& folder);

}  // namespace tv
