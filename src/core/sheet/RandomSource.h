// SPDX-License-Identifier: GPL-3.0-or-later
// The random source behind exercise generation: uniform doubles in [0, 1).
// Production uses a Mersenne twister seeded once from a clock; tests inject
// their own sequence.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace kvizomat {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform pseudo-random number in [0, 1).
    virtual double NextUniform() = 0;
};

class MersenneRandom final : public RandomSource {
public:
    explicit MersenneRandom(std::uint32_t seed) : engine_(seed) {}
    // Seeded once from the clock.
    MersenneRandom() : engine_(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
    {}

    // The 32-bit output divided by 2^32, so 1.0 is never reached.
    double NextUniform() override { return static_cast<double>(engine_()) / 4294967296.0; }

private:
    std::mt19937 engine_;
};

}  // namespace kvizomat
