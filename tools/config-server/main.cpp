// The development configuration server.
//
//   config-server PORT FILE [--log FILE] [--events FILE] [--stall-ms N] [--status N]
//                           [--probe-status N]
//                           [--garbage] [--huge] [--die-mid-answer]
//
//   POST /v1/auth/anonymous   a new random token: {"token": "..."}
//   POST /v1/config           FILE as it is now, with an ETag (304 when the client has it);
//                             needs "Authorization: Bearer TOKEN"
//   POST /v1/events           a JSON array of analytics events (token needed): 204
//   GET  /generate_204        the connectivity probe: 204, empty
//
// PORT 0 takes a free port; the first line printed is "listening on PORT". Every request is
// logged as "METHOD PATH STATUS" (standard output, and --log FILE). The other options make the
// configuration answer misbehave, for tests: stall before answering, answer with a status (--probe-status: the probe's),
// answer garbage or an enormous body, or die half-way through the body.
#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Filled once by main and then copied into Server. Zero for `stallMs` or `status`, and an empty
// log or events name, mean that the feature is off.
struct Options {
  int port = 8765;
  std::string file;
  std::string logFile;
  std::string eventsFile;
  int stallMs = 0;
  int status = 0;
  int probeStatus = 204;
  bool garbage = false;
  bool huge = false;
  bool dieMidAnswer = false;
};

constexpr size_t kMaxConfigBytes = 1 << 20;
constexpr size_t kMaxEventBytes = 1 << 20;

// A signal handler takes no context, so Run leaves its server here before it installs OnStop.
httplib::Server* g_server = nullptr;
extern "C" void OnStop(int) {
  if (g_server) g_server->stop();
}

// Each draw gives one byte, written as two hex digits with the high half first (0xa7 becomes
// "a7"), so a token has 64 characters.
std::string NewToken() {
  std::random_device rd;  // the kernel's generator
  static const char* hex = "0123456789abcdef";
  std::string t;
  for (int i = 0; i < 32; ++i) {
    unsigned v = rd() & 0xff;
    t += hex[v >> 4];
    t += hex[v & 15];
  }
  return t;
}

// Depends on the bytes alone, so an unchanged file keeps its tag across restarts. The quotes are
// part of the tag; with 16 digits and the terminator it takes 19 of the 24 characters.
std::string ETagOf(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char buf[24];
  std::snprintf(buf, sizeof buf, "\"%016llx\"", static_cast<unsigned long long>(h));
  return buf;
}

// False both for a file that cannot be opened and for one over the limit; exactly 1 MiB still
// passes. In the second case `out` is already filled, so callers must go by the result.
bool ReadConfig(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return out.size() <= kMaxConfigBytes;
}

// The handlers run on httplib's worker threads, several at a time. `opt_` is not changed after
// construction and is read without a lock. Tokens live only in memory, so after a restart clients
// have to sign in again.
class Server {
 public:
  explicit Server(Options o) : opt_(std::move(o)) {
    if (!opt_.logFile.empty()) log_.open(opt_.logFile, std::ios::app);
    if (!opt_.eventsFile.empty()) events_.open(opt_.eventsFile, std::ios::app);
  }

  int Run() {
    httplib::Server svr;
    g_server = &svr;
    // Runs after the answer has been written, so a client can have its reply before the line is in
    // the log.
    svr.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      Log(req.method + " " + req.path + " " + std::to_string(res.status));
    });
    svr.Post("/v1/auth/anonymous", [this](const httplib::Request&, httplib::Response& res) {
      std::string token = NewToken();
      {
        // The token is stored before the answer goes out, so the client can use it at once.
        std::lock_guard lock(mutex_);
        tokens_.insert(token);
      }
      res.set_content("{\"token\":\"" + token + "\"}", "application/json");
    });
    svr.Post("/v1/config", [this](const httplib::Request& req, httplib::Response& res) { Config(req, res); });
    svr.Post("/v1/events", [this](const httplib::Request& req, httplib::Response& res) {
      if (!Authorized(req)) return Refuse(res);
      // Only the first character is checked, the JSON is not parsed: "[]" passes, while " []" with
      // a leading space gets 400.
      if (req.body.size() > kMaxEventBytes || req.body.empty() || req.body.front() != '[') {
        res.status = 400;
        return;
      }
      {
        std::lock_guard lock(mutex_);
        if (events_) events_ << req.body << "\n" << std::flush;
      }
      res.status = 204;
    });
    svr.Get("/generate_204", [this](const httplib::Request&, httplib::Response& res) {
      Stall();
      res.status = opt_.probeStatus;
    });
    // Holds for every route, not just the events.
    svr.set_payload_max_length(kMaxEventBytes);

    int port = opt_.port;
    if (port == 0) {
      // Both ways of binding report failure as a negative port, tested once below.
      port = svr.bind_to_any_port("127.0.0.1");
    } else if (!svr.bind_to_port("127.0.0.1", port)) {
      port = -1;
    }
    if (port < 0) {
      std::cerr << "config-server: cannot listen on port " << opt_.port << "\n";
      return 1;
    }
    // Printed only once the port is bound, since a parent process waits for this line and then
    // connects. The flush matters: through a pipe the line would otherwise sit in the buffer.
    std::cout << "listening on " << port << std::endl;
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);
    // Blocks until OnStop stops the server.
    svr.listen_after_bind();
    return 0;
  }

 private:
  // Takes `mutex_`, which is not recursive, so never call it with the lock held.
  void Log(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::cout << line << std::endl;
    if (log_) log_ << line << "\n" << std::flush;
  }

  void Stall() const {
    if (opt_.stallMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(opt_.stallMs));
  }

  // The prefix must match exactly, case included. A missing header reads as an empty string and is
  // refused.
  bool Authorized(const httplib::Request& req) {
    std::string auth = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (auth.compare(0, prefix.size(), prefix) != 0) return false;
    std::lock_guard lock(mutex_);
    return tokens_.count(auth.substr(prefix.size())) > 0;
  }

  static void Refuse(httplib::Response& res) {
    res.status = 401;
    res.set_content("{\"error\":\"sign in first\"}", "application/json");
  }

  // The first matching case wins: the token check, the stall, then status, garbage and huge, none
  // of which needs the file. A refused request is not stalled.
  void Config(const httplib::Request& req, httplib::Response& res) {
    if (!Authorized(req)) return Refuse(res);
    Stall();
    if (opt_.status) {
      res.status = opt_.status;
      res.set_content("{\"error\":\"configured failure\"}", "application/json");
      return;
    }
    if (opt_.garbage) {
      res.set_content("<html>this is not a configuration", "text/html");
      return;
    }
    if (opt_.huge) {
      // 8 MiB of padding in well-formed JSON, eight times kMaxConfigBytes, so only the size is out
      // of order.
      res.set_content("{\"pad\":\"" + std::string(8 << 20, 'x') + "\"}", "application/json");
      return;
    }
    std::string body;
    if (!ReadConfig(opt_.file, body)) {
      res.status = 503;
      res.set_content("{\"error\":\"no configuration file\"}", "application/json");
      return;
    }
    if (opt_.dieMidAnswer) {
      size_t total = body.size();
      // The full length is announced but only half is sent: 500 bytes of a 1001-byte file. The
      // lambda copies `body` because it runs after Config has returned. The process ends before
      // the logger is called, so this request leaves no log line.
      res.set_content_provider(total, "application/json",
                               [body, total](size_t offset, size_t, httplib::DataSink& sink) {
                                 sink.write(body.data(), total / 2);
                                 std::_Exit(3);  // the process dies half-way through the body
                                 return false;
                               });
      return;
    }
    std::string etag = ETagOf(body);
    res.set_header("ETag", etag);
    // Compares the whole header with one tag, so a list of tags gets the full body. The ETag is
    // set above so that a 304 carries it too.
    if (req.get_header_value("If-None-Match") == etag) {
      res.status = 304;
      return;
    }
    res.set_content(body, "application/json");
  }

  Options opt_;
  // Guards the tokens and both files, and keeps lines on standard output whole.
  std::mutex mutex_;
  std::set<std::string> tokens_;
  std::ofstream log_;
  std::ofstream events_;
};

// Exit status 2 tells a bad command line from a port that could not be bound, which gives 1.
int Usage() {
  std::cerr << "usage: config-server PORT FILE [--log FILE] [--events FILE] [--stall-ms N] [--status N] "
               "[--probe-status N] [--garbage] [--huge] [--die-mid-answer]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (argc < 3) return Usage();
  o.port = std::atoi(argv[1]);
  o.file = argv[2];
  if (o.port < 0 || o.port > 65535) return Usage();
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    // Steps `i` past the value it takes. When an option that needs a value comes last, it returns
    // null, the condition fails and the chain falls through to Usage.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--log" && (v = next())) o.logFile = v;
    else if (a == "--events" && (v = next())) o.eventsFile = v;
    else if (a == "--stall-ms" && (v = next())) o.stallMs = std::atoi(v);
    else if (a == "--status" && (v = next())) o.status = std::atoi(v);
    else if (a == "--probe-status" && (v = next())) o.probeStatus = std::atoi(v);
    else if (a == "--garbage") o.garbage = true;
    else if (a == "--huge") o.huge = true;
    else if (a == "--die-mid-answer") o.dieMidAnswer = true;
    else return Usage();
  }
  // Writing to a connection or output pipe that the other side has closed then fails with an error
  // instead of killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  return Server(o).Run();
}
