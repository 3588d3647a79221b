// The drawing of invigilators at school scale: the exams of schools of 20, 60 and 200 classes (one
// room a class, two teachers a class) and the limits of 1000 rooms and 1000 teachers, all with 15
// slots of two invigilators. Prints for each the places asked for and filled, the draws, the
// fastest and the median time of `repeats` runs from the same seed, and a fingerprint of every
// draw (equal fingerprints for one seed: the runs drew the same teachers in the same places).
//
//   bench_invigilation_bench [seed [repeats]]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "exams/invigilation.h"
#include "support/exam_school.h"

using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

// FNV-1a over every draw: room, slot, kind and teacher.
std::uint64_t fingerprint(const InvigilationPlan& plan) {
    std::uint64_t h = 1469598103934665603ull;
    for (const DrawStep& st : plan.steps)
        for (int v : {st.room, st.slot, static_cast<int>(st.kind), st.teacher}) {
            h ^= static_cast<std::uint32_t>(v);
            h *= 1099511628211ull;
        }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned long long seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2024;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    struct Case {
        const char* name;
        test::ExamSchool school;
    };
    test::ExamSchool limits = test::class_exam_school(1000);
    limits.teachers = 1000;
    const Case cases[] = {{"20 classes", test::class_exam_school(20)},
                          {"60 classes", test::class_exam_school(60)},
                          {"200 classes", test::class_exam_school(200)},
                          {"1000 x 1000", limits}};

    std::printf("%-12s %6s %8s %6s %7s %7s %7s %9s %9s  %s\n", "exam", "rooms", "teachers", "slots", "places", "filled",
                "draws", "min ms", "median ms", "fingerprint");
    for (const Case& k : cases) {
        test::ExamSchool spec = k.school;
        spec.seed = seed + static_cast<unsigned long long>(spec.rooms);
        const InvigilationInputs in = test::build_exam_school(spec);
        std::vector<double> times;
        InvigilationPlan plan;
        for (int run = 1; run <= repeats; ++run) {
            seed_random(spec.seed);
            const auto t0 = Clock::now();
            plan = draw_invigilators(in);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        std::sort(times.begin(), times.end());
        int filled = 0;
        for (const auto& room : plan.placed)
            for (const auto& slot : room) filled += static_cast<int>(slot.size());
        std::printf("%-12s %6d %8d %6d %7d %7d %7zu %9.2f %9.2f  %016llx\n", k.name, spec.rooms, spec.teachers, spec.slot_count,
                    plan.demand, filled, plan.steps.size(), times.front(), times[times.size() / 2],
                    static_cast<unsigned long long>(fingerprint(plan)));
    }
    return 0;
}
