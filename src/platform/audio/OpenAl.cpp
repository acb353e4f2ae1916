#include "platform/audio/OpenAl.h"

#include <dlfcn.h>

namespace tv::openal {

namespace {
#ifdef __ANDROID__
constexpr const char* kLibrary = "libopenal.so";  // no versioned names on the phones
#else
constexpr const char* kLibrary = "libopenal.so.1";
#endif
}  // namespace

bool Load(std::string* error) {
  static std::string failure = [] {
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      return std::string(why ? why : kLibrary) + (why ? "" : " not found");
    }
    // Every entry point or none: a half-filled table would mix stubs with a live context.
    struct Entry {
      const char* name;
      void* address;
    };
#define TV_OPENAL_LOOKUP(name) {#name, dlsym(lib, #name)},
    Entry entries[] = {TV_OPENAL_FUNCTIONS(TV_OPENAL_LOOKUP)};
#undef TV_OPENAL_LOOKUP
    for (const Entry& e : entries)
      if (!e.address) {
        dlclose(lib);
        return std::string(kLibrary) + " has no " + e.name;
      }
    const Entry* next = entries;
#define TV_OPENAL_ASSIGN(name) name = reinterpret_cast<decltype(name)>((next++)->address);
    TV_OPENAL_FUNCTIONS(TV_OPENAL_ASSIGN)
#undef TV_OPENAL_ASSIGN
    return std::string();
  }();
  if (error) *error = failure;
  return failure.empty();
}

}  // namespace tv::openal
