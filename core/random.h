// The program's one random engine. It is seeded once from a high-resolution clock the first time
// it is used; tests seed it explicitly. The scheduling passes reseed it when they start and in
// their attempt loops, so a reseed costs a few nanoseconds.
//
// The engine is a counter-based generator (Philox 4x32 with ten rounds): every output block is a
// keyed bijection of a 128-bit counter made of a stream number and a position in the stream. The
// seed gives the key; a reseed moves to the next stream, at position 0. Distinct counters give
// distinct blocks, so a reseed never replays a block, let alone a sequence, that was drawn before
// under the same seed; a seeded test stays repeatable across its reseeds.
#pragma once

#include <array>
#include <cstdint>

namespace orv {

// Uniform whole number in 1..n; 0 when n < 1.
int rand(int n);

// Sets the engine to a known state (tests): the seed's key, stream 0, position 0.
void seed_random(std::uint64_t seed);

// "Seed from the clock" as the scheduling code says it: moves the engine to a stream it has not
// been on before, without ever going back to an earlier one. The stream depends on the seed and
// the number of reseeds since, not on what was drawn in between.
void reseed_random();

// The generator's block function: Philox 4x32-10 of a 128-bit counter under a 64-bit key (exposed
// for its known-answer test).
std::array<std::uint32_t, 4> philox4x32_10(std::array<std::uint32_t, 4> counter, std::uint32_t key0,
                                           std::uint32_t key1);

}  // namespace orv
