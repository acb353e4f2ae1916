#pragma once
// The development configuration server as a child process on a free port, for tests that talk
// real HTTP. The request log is read back to see what the game sent. Killed when it goes out of
// scope. CONFIG_SERVER_BIN is the server's path, set by the test's CMakeLists.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv::test {

class ConfigServer {
 public:
  // `port` 0 takes a free one; `extra` are the server's options (--status 500, --stall-ms 2000 ...).
  ConfigServer(const std::filesystem::path& dir, const std::string& configJson, std::vector<std::string> extra = {},
               int port = 0)
      : configFile_(dir / "served_config.json"), logFile_(dir / ("requests_" + std::to_string(counter_++) + ".log")) {
    std::ofstream(configFile_) << configJson;
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> args = {CONFIG_SERVER_BIN, std::to_string(port), configFile_.string(), "--log",
                                     logFile_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that crashes takes its server with it
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    // The first line is "listening on PORT"; later lines are left unread (the pipe is big enough
    // for a test's requests, and the server ignores a closed pipe).
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    readEnd_ = out[0];
    if (line.rfind("listening on ", 0) != 0) throw std::runtime_error("config server did not start: " + line);
    port_ = std::stoi(line.substr(13));
  }
  ~ConfigServer() { Stop(); }
  ConfigServer(const ConfigServer&) = delete;
  ConfigServer& operator=(const ConfigServer&) = delete;

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (readEnd_ >= 0) close(readEnd_), readEnd_ = -1;
  }
  void SetConfig(const std::string& json) { std::ofstream(configFile_) << json; }

  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Requests() const {
    std::ifstream in(logFile_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // The server logs a request after answering it, so a client can be ahead of the log: waits up to
  // 2 s for `expected` matching lines and returns how many there are.
  int WaitForRequests(const std::string& needle, int expected) const {
    int n = CountRequests(needle);
    for (int i = 0; i < 200 && n < expected; ++i) {
      usleep(10000);
      n = CountRequests(needle);
    }
    return n;
  }
  int CountRequests(const std::string& needle) const {
    int n = 0;
    for (auto& l : Requests()) n += l.find(needle) != std::string::npos;
    return n;
  }

 private:
  inline static int counter_ = 0;
  std::filesystem::path configFile_, logFile_;
  pid_t pid_ = -1;
  int readEnd_ = -1;
  int port_ = 0;
};

// A port nothing listens on: one the server had and gave back.
inline int ClosedPort(const std::filesystem::path& dir) {
  ConfigServer s(dir, "{}");
  return s.port();
}

}  // namespace tv::test
