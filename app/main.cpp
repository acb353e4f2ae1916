#include <iostream>

#include "App.h"

int main(int argc, char** argv) { return tv::RunApp(argc, argv, std::cout, std::cerr); }
