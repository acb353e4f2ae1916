# Cross-compiles the game for Android phones with the NDK's own toolchain file:
#   cmake -S . -B build-android -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/android.toolchain.cmake \
#         -DANDROID_NDK=/path/to/ndk -DTORQUEVILLE_ANDROID_PREFIX=/path/to/deps -DTORQUEVILLE_TESTS=OFF
# Gradle's externalNativeBuild (android/app/build.gradle) passes the same settings itself.
if(NOT ANDROID_NDK)
  set(ANDROID_NDK "$ENV{ANDROID_NDK_HOME}")
endif()
if(NOT ANDROID_NDK OR NOT EXISTS "${ANDROID_NDK}/build/cmake/android.toolchain.cmake")
  message(FATAL_ERROR "Set ANDROID_NDK (or ANDROID_NDK_HOME) to an NDK folder (r25 or later)")
endif()
set(ANDROID_ABI "arm64-v8a" CACHE STRING "")
set(ANDROID_PLATFORM "android-24" CACHE STRING "")  # 7.0: ES 3.0 and SDL's sensor API everywhere
set(ANDROID_STL "c++_shared" CACHE STRING "")
include("${ANDROID_NDK}/build/cmake/android.toolchain.cmake")
