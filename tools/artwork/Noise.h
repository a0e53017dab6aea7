#pragma once
#include <cstdint>

namespace kestrim::artwork {

// A small generator of its own, so that the pictures and sounds come out the same on every machine.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // Uniform in [0, 1).
    double unit() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 4294967296.0;
    }
    // Uniform in [-1, 1).
    double signedUnit() { return unit() * 2 - 1; }

  private:
    std::uint32_t state_;
};

} // namespace kestrim::artwork
