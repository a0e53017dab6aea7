/*
 * Turns SIGINT and SIGTERM into a flag that stopSignalled reads, with StopOnSignals putting the
 * handler in and taking it out again.
 */
#include "platform/StopSignals.h"

#include <csignal>

namespace kestrim::platform {
namespace {

volatile std::sig_atomic_t signalled = 0;
using Handler = void (*)(int);
Handler previousInterrupt = SIG_DFL;
Handler previousTerminate = SIG_DFL;

extern "C" void askToStop(int signal) {
    signalled = 1;
    std::signal(signal, SIG_DFL); // the next one ends the program
}

} // namespace

StopOnSignals::StopOnSignals() {
    previousInterrupt = std::signal(SIGINT, askToStop);
    previousTerminate = std::signal(SIGTERM, askToStop);
}

StopOnSignals::~StopOnSignals() {
    // std::signal returns SIG_ERR when it fails, which is no handler to put back, so the default
    // action takes its place.
    std::signal(SIGINT, previousInterrupt == SIG_ERR ? SIG_DFL : previousInterrupt);
    std::signal(SIGTERM, previousTerminate == SIG_ERR ? SIG_DFL : previousTerminate);
}

bool stopSignalled() { return signalled != 0; }

void forgetStopSignal() { signalled = 0; }

} // namespace kestrim::platform
