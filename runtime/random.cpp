/*
 * Draws whole numbers from one shared engine, which seeds itself on first use unless seed_random
 * came first; the engine has no lock.
 */
#include "runtime/random.h"

#include <chrono>
#include <random>

namespace orv {
namespace {

struct Engine {
    std::mt19937_64 gen;
    bool seeded = false;
    std::uint64_t reseeds = 0;

    std::mt19937_64& get() {
        if (!seeded) {
            auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
            // The seed sequence takes 32-bit values, so the clock count goes in as two halves.
            std::seed_seq seq{static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(t >> 32),
                              static_cast<std::uint32_t>(std::random_device{}())};
            gen.seed(seq);
            seeded = true;
        }
        return gen;
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

}  // namespace

int rand(int n) {
    // Returns without drawing, so the sequence does not advance.
    if (n < 1) return 0;
    std::uniform_int_distribution<int> dist(1, n);
    return dist(engine().get());
}

void seed_random(std::uint64_t seed) {
    Engine& e = engine();
    e.gen.seed(seed);
    // Keeps get() from replacing this seed with the clock's.
    e.seeded = true;
    // The counter feeds the next reseed, so it must restart for equal seeds to repeat equal runs.
    e.reseeds = 0;
}

void reseed_random() {
    Engine& e = engine();
    // Going through get() ensures the engine is seeded before it is drawn from.
    auto& g = e.get();
    ++e.reseeds;
    // Mixing the next outputs with a counter gives a state that depends on everything drawn so far.
    std::uint64_t a = g(), b = g();
    std::seed_seq seq{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                      static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32),
                      static_cast<std::uint32_t>(e.reseeds), static_cast<std::uint32_t>(e.reseeds >> 32)};
    g.seed(seq);
}

}  // namespace orv
