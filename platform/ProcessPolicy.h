#pragma once

// Process-wide settings that each program's main() applies once, before any window or run.
namespace kestrim::platform {

// Numbers are read and written with a dot whatever the user's locale: the C numeric locale.
void useDotDecimals();

// Keeps large image buffers in the heap between images instead of mapping and returning them to
// the system for each one, so a run does not pay page faults per image.
void keepImageBuffers();

// Worker threads for decoding and encoding ahead of a run: the processors this process may run on
// (its affinity, where the system tells it), at least 1.
unsigned hardwareWorkers();

// The running process's number, which no other running process has.
unsigned long processId();

} // namespace kestrim::platform
