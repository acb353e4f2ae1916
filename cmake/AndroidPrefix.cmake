# On Android the dependencies come cross-built into one install prefix (SDL2, libepoxy, Bullet,
# SQLite, fmt, nlohmann_json, CLI11, glm, each with its CMake or pkg-config files), found there
# and only there.
set(TORQUEVILLE_ANDROID_PREFIX "$ENV{TORQUEVILLE_ANDROID_PREFIX}" CACHE PATH "Install prefix of the cross-built dependencies")
if(NOT TORQUEVILLE_ANDROID_PREFIX OR NOT IS_DIRECTORY "${TORQUEVILLE_ANDROID_PREFIX}")
  message(FATAL_ERROR "Set TORQUEVILLE_ANDROID_PREFIX to the prefix of the cross-built dependencies (docs/android.md)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${TORQUEVILLE_ANDROID_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${TORQUEVILLE_ANDROID_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${TORQUEVILLE_ANDROID_PREFIX}/lib/pkgconfig:${TORQUEVILLE_ANDROID_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
