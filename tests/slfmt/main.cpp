/*
 * Gives RunSlfmt the arguments after the program's name and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tests/slfmt/slfmt.h"

int main(int argc, char** argv) {
  return tav::test::RunSlfmt(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
