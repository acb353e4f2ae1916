# Every dependency is a Debian package (see setup.sh); nothing is vendored.
if(ANDROID)
  include(${CMAKE_CURRENT_LIST_DIR}/AndroidPrefix.cmake)
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# SQLite and stb link from their static archives where Debian ships them: every shared library
# costs each start its mapping and symbol binding (the two were 1.9M of the 13.6M instructions of a
# headless start to its first frame). Everything links the same archive, so an executable never
# holds two copies of SQLite (a test's fault-injecting VFS registers with the store's own).
if(NOT ANDROID)
  find_library(TV_SQLITE3_ARCHIVE NAMES libsqlite3.a)
  if(TV_SQLITE3_ARCHIVE)
    set_target_properties(PkgConfig::SQLITE3 PROPERTIES INTERFACE_LINK_LIBRARIES "${TV_SQLITE3_ARCHIVE};m;Threads::Threads;${CMAKE_DL_LIBS}"
                                                        INTERFACE_LINK_OPTIONS "" INTERFACE_LINK_DIRECTORIES "")
  endif()
  find_library(TV_STB_ARCHIVE NAMES libstb.a)
  if(TV_STB_ARCHIVE)
    add_library(stb STATIC IMPORTED)
    set_target_properties(stb PROPERTIES IMPORTED_LOCATION "${TV_STB_ARCHIVE}" INTERFACE_LINK_LIBRARIES m)
  endif()
endif()

if(TORQUEVILLE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TORQUEVILLE_BENCH)
  find_package(benchmark REQUIRED)
endif()
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
