/*
 * Holds the server settings and the anonymous sign-in token, and builds requests that carry both.
 * The token is loaded from the data folder at construction, replaced by SignInAnonymously and
 * dropped by ForgetToken. Threads share it under mutex_, and an empty token means not signed in.
 */
#include "platform/services/ServiceSession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Json.h"

namespace tv {

namespace fs = std::filesystem;

// The token is pasted into a header line, so letters and digits alone rule out spaces and line
// breaks that would change the header. The length must be 16 to 128, so an empty string fails too.
bool IsValidToken(const std::string& token) {
  if (token.size() < 16 || token.size() > 128) return false;
  for (unsigned char c : token)
    if (!std::isalnum(c)) return false;
  return true;
}

namespace {

// The atomic writer with the temporary file created owner-only, so the token is never readable
// by others, not even for the moment before a chmod.
const FileOps& OwnerOnlyFileOps() {
  static const FileOps ops = [] {
    FileOps o = PosixFileOps();
    // Ignores the mode the writer passes and always asks for 0600.
    o.open = [](const char* p, int flags, mode_t) { return ::open(p, flags, 0600); };
    return o;
  }();
  return ops;
}

}  // namespace

// Makes no request: a missing, unreadable or invalid file just leaves the token empty until
// someone signs in.
ServiceSession::ServiceSession(ServicesSettings settings, fs::path dataFolder, Log& log)
    : settings_(std::move(settings)), dataFolder_(std::move(dataFolder)), log_(log) {
  fs::path file = dataFolder_ / kTokenFile;
  auto text = ReadFile(file);
  if (!text) return;
  std::string token = text.Value();
  while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) token.pop_back();
  if (!IsValidToken(token)) {
    log_.Warning("Services: the stored sign-in is not valid; signing in again");
    return;
  }
  ::chmod(file.c_str(), 0600);  // an older copy with wider permissions is closed up
  token_ = token;
}

// Checks only that a server address is set; it does not contact the server.
bool ServiceSession::Initialize(std::string& error) const {
  if (settings_.configServer.empty()) {
    error = "no configuration server is set";
    return false;
  }
  return true;
}

bool ServiceSession::IsSignedIn() const {
  std::lock_guard lock(mutex_);
  return !token_.empty();
}

// Clears the copy in memory only. The file stays until the next successful sign-in overwrites it,
// so a restart before then loads the old token again.
void ServiceSession::ForgetToken() {
  std::lock_guard lock(mutex_);
  token_.clear();
}

// Trailing slashes are cut from the base because `path` brings its own. The token is copied in
// here, so a request built earlier keeps the old one after a new sign-in.
HttpRequest ServiceSession::Request(const std::string& method, const std::string& path) const {
  HttpRequest r;
  r.method = method;
  std::string base = settings_.configServer;
  while (!base.empty() && base.back() == '/') base.pop_back();
  r.url = base + path;
  r.timeoutMs = settings_.requestTimeoutMs;
  r.connectTimeoutMs = settings_.connectTimeoutMs;
  r.maxBodyBytes = settings_.maxConfigBytes;
  {
    std::lock_guard lock(mutex_);
    if (!token_.empty()) r.headers.push_back("Authorization: Bearer " + token_);
  }
  if (method == "POST") r.headers.push_back("Content-Type: application/json");
  return r;
}

bool ServiceSession::SignInAnonymously(std::string& error, HttpCancel* cancel) {
  HttpRequest req = Request("POST", "/v1/auth/anonymous");
  // Drops the bearer header that Request adds when a token is still held, so the sign-in goes out
  // without it.
  req.headers.clear();
  req.headers.push_back("Content-Type: application/json");
  req.body = "{}";
  HttpResponse res = HttpPerform(req, cancel);
  if (!res.Answered()) {
    error = "sign-in failed: " + res.error;
    return false;
  }
  if (!res.Success()) {
    error = "sign-in refused with status " + std::to_string(res.status);
    return false;
  }
  auto json = ParseJson(res.body);
  std::string token;
  if (json && json.Value().is_object() && json.Value().contains("token") && json.Value()["token"].is_string())
    token = json.Value()["token"].get<std::string>();
  // An unparsable answer, a missing key or a non-string value all leave `token` empty, so this one
  // test covers them.
  if (!IsValidToken(token)) {
    error = "sign-in answer holds no valid token";
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    token_ = token;
  }
  // Saved after the token is in use and outside the lock, so a failed write costs only the next
  // run's sign-in and the call still succeeds.
  IoStatus saved = WriteFileAtomic(dataFolder_ / kTokenFile, token, OwnerOnlyFileOps());
  if (!saved) log_.Warningf("Services: the sign-in is kept for this run only ({})", saved.Error());
  return true;
}

}  // namespace tv
