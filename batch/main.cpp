/*
 * Passes the whole argument list on, program name included, because runBatch looks for the command
 * in args[1].
 */
#include "batch/Commands.h"
#include "platform/ProcessPolicy.h"

#include <iostream>

int main(int argc, char** argv) {
    kestrim::platform::useDotDecimals();
    kestrim::platform::keepImageBuffers();
    std::vector<std::string> args(argv, argv + argc);
    return kestrim::batch::runBatch(args, std::cout, std::cerr, kestrim::platform::hardwareWorkers());
}
