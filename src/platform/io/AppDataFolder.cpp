/*
 * Picks one folder for the player's files from a flag or the environment, then makes sure it
 * exists. The choice and the disk work are separate steps: the path is resolved first through an
 * injectable lookup, and only a resolved path is handed on for creation. Failures are returned as
 * results that carry a message, not thrown.
 */
#include "platform/io/AppDataFolder.h"

#include <fmt/format.h>

#include <cstdlib>

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolderName = "torqueville";

// "a/b/" and "a/b" name the same folder; keep the form without the slash so that paths joined
// later with "/" have no doubled separators.
fs::path WithoutTrailingSlash(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // A lone "/" survives because the loop stops at one character, while "a//" becomes "a".
  return fs::path(text);
}

}  // namespace

std::optional<std::string> ProcessEnv(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty stay distinct here: an empty variable comes back as an empty string, so
  // callers test for both.
  if (!value) return std::nullopt;
  return std::string(value);
}

IoResult<fs::path> ResolveAppDataFolderPath(const std::optional<std::string>& dataDirFlag, const EnvLookup& env) {
  if (dataDirFlag && !dataDirFlag->empty()) {
    std::error_code ec;
    // A relative flag is resolved against the current directory, so later changes of directory do
    // not move the folder. The flag names the folder itself, and no app name is appended.
    fs::path folder = fs::absolute(WithoutTrailingSlash(*dataDirFlag), ec);
    if (ec) return IoResult<fs::path>::Failure(fmt::format("data folder '{}': {}", *dataDirFlag, ec.message()), ec);
    return IoResult<fs::path>::Success(folder);
  }
  // With "/data/" this gives "/data/torqueville". A relative or empty value falls through to HOME.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
    return IoResult<fs::path>::Success(WithoutTrailingSlash(*xdg) / kAppFolderName);
  if (auto home = env("HOME"); home && !home->empty())
    return IoResult<fs::path>::Success(WithoutTrailingSlash(*home) / ".local" / "share" / kAppFolderName);
  return IoResult<fs::path>::Failure("no data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set");
}

IoStatus EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return IoStatus::Failure(fmt::format("cannot create folder {}: {}", folder.string(), ec.message()), ec);
  // create_directories reports success when the path already exists, whatever it is.
  if (!fs::is_directory(folder, ec))
    return IoStatus::Failure(fmt::format("{} exists but is not a folder", folder.string()),
                             std::make_error_code(std::errc::not_a_directory));
  return IoStatus::Success();
}

IoResult<fs::path> ResolveAppDataFolder(const std::optional<std::string>& dataDirFlag, const EnvLookup& env) {
  auto path = ResolveAppDataFolderPath(dataDirFlag, env);
  if (!path) return path;
  // The original error code is passed on, so callers can still test the cause behind the longer
  // message.
  if (auto made = EnsureFolder(path.Value()); !made)
    return IoResult<fs::path>::Failure(fmt::format("app data folder: {}", made.Error()), made.Code());
  return path;
}

}  // namespace tv
