// The program's one random engine. It is seeded once from a high-resolution clock the first time
// it is used; tests seed it explicitly. A later reseed (the scheduling passes reseed when they start)
// derives a fresh state from the running engine and a counter, so it never replays a sequence
// that was drawn before, and a seeded test stays repeatable.
#pragma once

#include <cstdint>

namespace orv {

// Uniform whole number in 1..n; 0 when n < 1.
int rand(int n);

// Sets the engine to a known state (tests).
void seed_random(std::uint64_t seed);

// "Seed from the clock" as the scheduling code says it: moves the engine to a state it has not
// been in before, without ever going back to an earlier one.
void reseed_random();

}  // namespace orv
