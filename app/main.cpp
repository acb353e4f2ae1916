#ifdef __ANDROID__
#include <SDL.h>  // on phones main becomes SDL_main, which SDL's activity calls
#endif

#include <iostream>

#include "App.h"

int main(int argc, char** argv) { return tv::RunApp(argc, argv, std::cout, std::cerr); }
