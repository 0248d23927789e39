// The app's one source of randomness: a seedable generator, the random
// whole number every draw goes through, and a uniform shuffle.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace common {

class Random {
public:
    explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}

    /// A random fraction from 0 up to but excluding 1.
    double fraction() { return std::generate_canonical<double, 53>(engine_); }

    /// A whole number from min to max, both included, uniformly: the floor
    /// of fraction() × (1 + max − min), plus min.
    int number(int min, int max);

    /// Shuffles uniformly (Fisher–Yates over fraction()).
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            auto j = static_cast<std::size_t>(fraction() * double(i));
            if (j >= i) j = i - 1;
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace common
