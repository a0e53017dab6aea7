#pragma once
#include <string>

namespace kestrim::artwork {

// The program's three wave files, synthesised: 22050 Hz, 16-bit mono PCM. Each returns false when
// the file cannot be written.
bool writeCrackle(const std::string& path); // zzzt2.wav: the sparks of the splash
bool writeBoing(const std::string& path);   // boing.wav: the credits head changing
bool writeYoink(const std::string& path);   // yoink.wav: the head dragged away

} // namespace kestrim::artwork
