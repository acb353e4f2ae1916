#pragma once
// Opens an address in the desktop's browser. The window layer provides one; without it (headless
// runs) the address is only logged. Only web addresses are opened: the addresses come from a
// settings file, and anything else handed to the system's opener could start a program.
#include <string_view>

namespace tv {

class Engine;

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool Open(std::string_view url) = 0;
};

// Logs "Open address: URL" and hands it to the provided opener, if any. False (and a warning)
// for an address that is not http:// or https://.
bool OpenAddress(Engine& engine, std::string_view url);

}  // namespace tv
