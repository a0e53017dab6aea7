#include "batch/Commands.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return kestrim::batch::runBatch(args, std::cout, std::cerr);
}
