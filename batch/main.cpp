#include "batch/Commands.h"
#include "platform/ProcessPolicy.h"
#include "platform/StopSignals.h"

#include <iostream>

int main(int argc, char** argv) {
    kestrim::platform::useDotDecimals();
    kestrim::platform::keepImageBuffers();
    const kestrim::platform::StopOnSignals stops; // the work in hand ends whole, then the program
    std::vector<std::string> args(argv, argv + argc);
    return kestrim::batch::runBatch(args, std::cout, std::cerr, kestrim::platform::hardwareWorkers());
}
