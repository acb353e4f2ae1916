#pragma once
// OpenAL's entry points, taken from libopenal with dlopen on the first sound rather than linked:
// the library and the sound-system libraries it pulls in cost every start their loading, and a
// headless run often plays nothing. Audio code calls them by their usual names inside namespace
// tv (`using namespace openal;`), so no call reaches the linked-in prototypes of the headers.
// Until Load() has succeeded each one is a stub that does nothing and returns zero.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace tv::openal {

#define TV_OPENAL_FUNCTIONS(X)                                                                              \
  X(alBufferData) X(alDeleteBuffers) X(alDeleteSources) X(alDistanceModel) X(alGenBuffers) X(alGenSources) \
  X(alGetError) X(alGetProcAddress) X(alGetSourcef) X(alGetSourcei) X(alListener3f) X(alListenerfv)         \
  X(alSource3f) X(alSource3i) X(alSourcePause) X(alSourcePlay) X(alSourceRewind) X(alSourceStop)            \
  X(alSourcef) X(alSourcei) X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext)                      \
  X(alcGetCurrentContext) X(alcGetIntegerv) X(alcGetProcAddress) X(alcGetString) X(alcIsExtensionPresent)   \
  X(alcMakeContextCurrent) X(alcOpenDevice)

template <typename F>
struct Stub;
template <typename R, typename... A>
struct Stub<R (*)(A...)> {
  static R Call(A...) { return R(); }
};

#define TV_OPENAL_DECLARE(name) inline decltype(&::name) name = &Stub<decltype(&::name)>::Call;
TV_OPENAL_FUNCTIONS(TV_OPENAL_DECLARE)
#undef TV_OPENAL_DECLARE

// Opens the library once (later calls return the first answer). False, with `error` set, when it
// is missing or lacks an entry point; the stubs stay and the game plays silently.
bool Load(std::string* error = nullptr);

}  // namespace tv::openal
