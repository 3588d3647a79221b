#include "core/random.h"

#include <chrono>

namespace orv {

using Block = std::array<std::uint32_t, 4>;

// Philox 4x32-10 (Salmon et al., "Parallel random numbers: as easy as 1, 2, 3"). Each round is a
// bijection of the counter for any key, so the whole function is one too.
Block philox4x32_10(Block c, std::uint32_t k0, std::uint32_t k1) {
    constexpr std::uint64_t kM0 = 0xD2511F53u, kM1 = 0xCD9E8D57u;
    constexpr std::uint32_t kW0 = 0x9E3779B9u, kW1 = 0xBB67AE85u;
    for (int round = 0; round < 10; ++round) {
        if (round > 0) k0 += kW0, k1 += kW1;
        const std::uint64_t p0 = kM0 * c[0], p1 = kM1 * c[2];
        c = {static_cast<std::uint32_t>(p1 >> 32) ^ c[1] ^ k0, static_cast<std::uint32_t>(p1),
             static_cast<std::uint32_t>(p0 >> 32) ^ c[3] ^ k1, static_cast<std::uint32_t>(p0)};
    }
    return c;
}

namespace {

// Spreads a seed over the key's bits, so that nearby seeds give unrelated keys.
std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

class Engine {
public:
    void seed(std::uint64_t s) {
        const std::uint64_t k = mix(s);
        key0_ = static_cast<std::uint32_t>(k);
        key1_ = static_cast<std::uint32_t>(k >> 32);
        stream_ = 0;
        restart();
        seeded_ = true;
    }

    void reseed() {
        if (!seeded_) seed_from_clock();
        ++stream_;
        restart();
    }

    std::uint32_t next() {
        if (!seeded_) seed_from_clock();
        if (used_ == buffer_.size()) refill();
        return buffer_[used_++];
    }

private:
    void seed_from_clock() {
        seed(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    }

    void restart() {
        position_ = 0;
        used_ = buffer_.size();
    }

    void refill() {
        buffer_ = philox4x32_10({static_cast<std::uint32_t>(position_), static_cast<std::uint32_t>(position_ >> 32),
                          static_cast<std::uint32_t>(stream_), static_cast<std::uint32_t>(stream_ >> 32)},
                         key0_, key1_);
        ++position_;
        used_ = 0;
    }

    std::uint32_t key0_ = 0, key1_ = 0;
    std::uint64_t stream_ = 0, position_ = 0;
    Block buffer_{};
    std::size_t used_ = 0;
    bool seeded_ = false;
};

Engine& engine() {
    static Engine e;
    return e;
}

}  // namespace

int rand(int n) {
    if (n < 1) return 0;
    // Lemire's multiply-and-reject: the high word of word * n is uniform in 0..n-1 once the low
    // words that would favour some values are rejected.
    const auto range = static_cast<std::uint32_t>(n);
    std::uint64_t m = static_cast<std::uint64_t>(engine().next()) * range;
    if (static_cast<std::uint32_t>(m) < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (static_cast<std::uint32_t>(m) < threshold) m = static_cast<std::uint64_t>(engine().next()) * range;
    }
    return static_cast<int>(m >> 32) + 1;
}

void seed_random(std::uint64_t seed) { engine().seed(seed); }

void reseed_random() { engine().reseed(); }

}  // namespace orv
