// The drawing of invigilators, without windows or database: an independent check replays every
// draw of a plan against the rules (who takes part, "禁止" slots, one room per slot, the subject of
// place 1, the load limit of each kind of place, no draw left empty while somebody qualified), on
// seeded random schools and on small hand-made ones whose outcome is known.
#include <gtest/gtest.h>

#include <QSet>
#include <map>
#include <random>
#include <set>
#include <string>

#include "core/random.h"
#include "exams/invigilation.h"
#include "invigilation_reference.h"
#include "support/exam_school.h"

namespace orv::test {
namespace {

// Compared as whole texts: any other text in a room's cell, even an empty one, means an exam.
const QString kNo = QStringLiteral("不安排");
const QString kBan = QStringLiteral("禁止");

// ---- the independent check

bool present(const Cell& c) { return c.has_value(); }

// Replays plan.steps against loads, busy slots and names that it builds itself, then compares the
// plan's averages, loads and cells with them. It holds references, so the inputs and the plan must
// outlive it. Faults are collected rather than thrown, so one run can report several.
struct Checker {
    const InvigilationInputs& in;
    const InvigilationPlan& plan;
    std::vector<std::string> faults;

    // Kept within 0 to 15: a slot_count of -1 gives no slots.
    int slot_cells() const { return std::min(std::max(in.slot_count, 0), 15); }
    // A row shorter than the slot count is legal; the slots past its end read as cells that hold
    // nothing.
    Cell plan_cell(size_t r, int s) const {
        return static_cast<size_t>(s) <= in.rooms[r].slot_cells.size() ? in.rooms[r].slot_cells[static_cast<size_t>(s - 1)] : Cell();
    }
    bool exam(size_t r, int s) const { return present(plan_cell(r, s)) && *plan_cell(r, s) != kNo; }
    bool part(const Invigilator& t) const { return present(t.rule) && *t.rule != kBan; }

    void fault(const std::string& what) { faults.push_back(what); }

    void run() {
        int participants = 0, demand = 0;
        for (const Invigilator& t : in.teachers) participants += part(t) ? 1 : 0;
        for (size_t r = 0; r < in.rooms.size(); ++r)
            for (int s = 1; s <= slot_cells(); ++s)
                if (exam(r, s)) demand += std::max(0, in.rooms[r].needed);
        // Leaves before the divisions below, which would otherwise divide by zero.
        if (participants == 0) return fault("drawn without a teacher who takes part");
        // hi is the quotient rounded up: 3 places for 2 teachers give lo 1 and hi 2.
        const int lo = demand / participants, hi = (demand + participants - 1) / participants;
        if (plan.min_average != lo || plan.max_average != hi)
            fault("averages " + std::to_string(plan.min_average) + "/" + std::to_string(plan.max_average) + ", expected " +
                  std::to_string(lo) + "/" + std::to_string(hi));

        std::vector<int> load(in.teachers.size(), 0);
        // Slots count from 1 to 15, so 16 entries let a slot be its own index; entry 0 stays
        // unused.
        std::vector<std::set<int>> busy(16);                       // slot -> teachers
        std::map<std::pair<size_t, int>, std::vector<int>> names;  // (room, slot) -> teachers
        size_t next = 0;
        // Consumes one recorded step and checks it against the place that is due. A return here
        // leaves only the lambda: the replay goes on with loads and busy slots not updated for the
        // faulty step, so one bad draw can bring further faults after it.
        auto replay = [&](size_t r, int s, DrawKind kind) {
            if (next >= plan.steps.size()) return fault("a draw is missing");
            const DrawStep& st = plan.steps[next++];
            if (st.room != static_cast<int>(r) || st.slot != s || st.kind != kind)
                return fault("draw " + std::to_string(next) + " out of order");
            // Judged against the state before this draw, so it must run ahead of the updates of
            // load and busy below.
            auto qualifies = [&](size_t t) {
                const Invigilator& who = in.teachers[t];
                if (!part(who)) return false;
                const Cell free = static_cast<size_t>(s) <= who.slot_cells.size() ? who.slot_cells[static_cast<size_t>(s - 1)] : Cell();
                if (!present(free) || *free == kBan || busy[static_cast<size_t>(s)].count(static_cast<int>(t))) return false;
                if (kind == DrawKind::First) {
                    bool teaches = false;
                    // The cell of the room can be dereferenced because First is replayed only for
                    // slots where exam() holds. An empty subject matches a teacher who holds an
                    // empty text, but not one who holds nothing.
                    for (const Cell& sub : who.subjects) teaches = teaches || (present(sub) && *sub == *plan_cell(r, s));
                    return teaches && load[t] < hi;
                }
                // Second allows a load equal to hi, so the draw itself may bring a teacher to hi +
                // 1.
                return kind == DrawKind::Further ? load[t] < lo : load[t] <= hi;
            };
            // An empty place is right only if nobody qualified at that moment; the first teacher
            // who did is reported.
            if (st.teacher < 0) {
                for (size_t t = 0; t < in.teachers.size(); ++t)
                    if (qualifies(t)) return fault("a place was left empty though teacher " + std::to_string(t) + " qualified");
                return;
            }
            const size_t t = static_cast<size_t>(st.teacher);
            // The range test comes first so that qualifies never indexes past the teachers.
            if (t >= in.teachers.size() || !qualifies(t)) return fault("teacher " + std::to_string(st.teacher) + " breaks a rule");
            ++load[t];
            busy[static_cast<size_t>(s)].insert(st.teacher);
            names[{r, s}].push_back(st.teacher);
        };
        // First pass: all places of a room's slot, then its next slot, then the next room. The
        // steps must come in just this order, because every draw depends on the ones before it.
        for (size_t r = 0; r < in.rooms.size(); ++r) {
            for (int s = 1; s <= slot_cells(); ++s) {
                if (!exam(r, s) || in.rooms[r].needed < 1) continue;
                replay(r, s, DrawKind::First);
                for (int l = 2; l <= in.rooms[r].needed; ++l) replay(r, s, DrawKind::Further);
            }
        }
        // The number of names is read once, when l is set, so names added by the replay don't cut
        // the loop short. A slot that needs 3 and got 1 is replayed for l = 2 and 3.
        for (size_t r = 0; r < in.rooms.size(); ++r)
            for (int s = 1; s <= slot_cells(); ++s)
                if (exam(r, s))
                    for (int l = static_cast<int>(names[{r, s}].size()) + 1; l <= in.rooms[r].needed; ++l) replay(r, s, DrawKind::Second);
        // Places that are due but have no step are caught in replay; this catches steps left over
        // after the last place.
        if (next != plan.steps.size()) fault("more draws than places");

        // The cells the grid gets, and the bounds every plan keeps.
        for (size_t r = 0; r < in.rooms.size(); ++r) {
            for (int s = 1; s <= slot_cells(); ++s) {
                QStringList expected;
                for (int t : names[{r, s}]) expected << in.teachers[static_cast<size_t>(t)].name;
                // A cell without an exam but with no text either has no names, so the join gives
                // the empty text that is expected there.
                const QString want = present(plan_cell(r, s)) && *plan_cell(r, s) == kNo ? kNo : expected.join(QLatin1Char('\n'));
                if (result_cell(in, plan, static_cast<int>(r), s) != want) fault("cell of room " + std::to_string(r) + " slot " + std::to_string(s));
                if (static_cast<int>(names[{r, s}].size()) > std::max(0, in.rooms[r].needed)) fault("too many names");
            }
        }
        for (size_t t = 0; t < load.size(); ++t) {
            // The second pass admits a teacher who already has hi places, and after that draw
            // nobody qualifies again, which makes hi + 1 the highest load possible.
            if (load[t] > hi + 1) fault("teacher " + std::to_string(t) + " has more than the maximum and one");
            if (plan.load[t] != load[t]) fault("load of teacher " + std::to_string(t));
        }
    }
};

// An empty result means no fault, so tests compare it with "" and a failure prints the faults, one
// per line.
std::string check(const InvigilationInputs& in, const InvigilationPlan& plan) {
    Checker c{in, plan, {}};
    c.run();
    std::string all;
    for (const std::string& f : c.faults) all += f + "\n";
    return all;
}

// ---- seeded random schools

Cell pick(std::mt19937& g, const std::vector<Cell>& choices) {
    // Both ends of the range are included, hence size() - 1; choices must not be empty, or that
    // would wrap round. An entry listed twice is picked twice as often.
    return choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(g)];
}

// Builds the same school again for the same seed. It has a generator of its own, apart from the
// one that seed_random sets, so building a school doesn't shift the draws. Adding or moving a pick
// changes every school that follows from it.
InvigilationInputs random_school(unsigned seed) {
    std::mt19937 g(seed);
    auto n = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    // The last entry is a cell that holds an empty text, which differs from std::nullopt, a cell
    // that holds nothing.
    const std::vector<Cell> subjects = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语"),
                                        QStringLiteral("物理"), QStringLiteral("化学"), QString()};
    std::vector<Cell> plan_cells(subjects.begin(), subjects.end());
    // Nine choices in all: six are exams (the empty subject included), two say there is none and
    // one holds nothing.
    plan_cells.insert(plan_cells.end(), {kNo, kNo, std::nullopt});
    std::vector<Cell> teach = subjects;
    teach.push_back(std::nullopt);
    InvigilationInputs in;
    // -1 and 0 both give a school without slots, where the demand is 0 and no draw may be
    // recorded.
    in.slot_count = n(-1, 15);
    const int rooms = n(0, 30);
    for (int r = 0; r < rooms; ++r) {
        ExamRoomPlan room;
        room.name = QStringLiteral("考场%1").arg(r + 1);
        // One room in five needs nobody; the others need one to three.
        room.needed = n(0, 4) == 0 ? 0 : n(1, 3);
        for (int s = 1; s <= std::max(in.slot_count, 0); ++s) room.slot_cells.push_back(pick(g, plan_cells));
        in.rooms.push_back(room);
    }
    const int teachers = n(1, 50);
    for (int t = 0; t < teachers; ++t) {
        Invigilator who;
        who.name = QStringLiteral("教师%1").arg(t + 1);
        // Three of the five choices take part; the ban and the cell that holds nothing don't.
        who.rule = pick(g, {QStringLiteral("平均安排"), QStringLiteral("平均安排"), QStringLiteral("随机安排"), kBan, std::nullopt});
        for (int s = 1; s <= std::max(in.slot_count, 0); ++s)
            who.slot_cells.push_back(pick(g, {QStringLiteral("允许"), QStringLiteral("允许"), QStringLiteral("随机安排"), kBan, std::nullopt}));
        // Picked independently, so a teacher can hold the same subject twice or none at all.
        for (Cell& c : who.subjects) c = pick(g, teach);
        in.teachers.push_back(who);
    }
    // At least one teacher takes part, so that the school is drawn.
    in.teachers.front().rule = QStringLiteral("平均安排");
    return in;
}

TEST(Invigilation, SeededSchoolsKeepEveryRule) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const InvigilationInputs in = random_school(seed);
        ASSERT_EQ(check_invigilation(in), DrawRefusal::None);
        // Seeds the drawing itself; the school was already fixed by its own generator.
        seed_random(seed);
        const InvigilationPlan plan = draw_invigilators(in);
        EXPECT_EQ(check(in, plan), "") << "school " << seed;
    }
}

TEST(Invigilation, TheSameSeedDrawsTheSamePlan) {
    const InvigilationInputs in = random_school(7);
    seed_random(99);
    const InvigilationPlan a = draw_invigilators(in);
    // Set again because the first drawing has moved the engine on.
    seed_random(99);
    const InvigilationPlan b = draw_invigilators(in);
    // Has to stop the test when the sizes differ, as the loop indexes both lists by the length of
    // the first.
    ASSERT_EQ(a.steps.size(), b.steps.size());
    for (size_t i = 0; i < a.steps.size(); ++i) EXPECT_EQ(a.steps[i].teacher, b.steps[i].teacher) << i;
}

// ---- the drawing as first written, draw for draw

// Empty when the plans agree in every figure, list and draw; otherwise the first difference.
std::string difference(const InvigilationPlan& got, const InvigilationPlan& want) {
    if (got.slot_count != want.slot_count || got.demand != want.demand || got.participants != want.participants ||
        got.min_average != want.min_average || got.max_average != want.max_average)
        return "figures differ";
    if (got.has_exam != want.has_exam || got.no_exam != want.no_exam) return "exam cells differ";
    // Sizes are compared before the steps, so the loop can index both lists. The steps come before
    // places and loads because the first differing draw tells more than the differences it leads
    // to.
    if (got.steps.size() != want.steps.size()) return "draws: " + std::to_string(got.steps.size()) + " against " + std::to_string(want.steps.size());
    for (size_t i = 0; i < got.steps.size(); ++i) {
        const DrawStep &a = got.steps[i], &b = want.steps[i];
        if (a.room != b.room || a.slot != b.slot || a.kind != b.kind || a.teacher != b.teacher)
            return "draw " + std::to_string(i) + " (room " + std::to_string(b.room) + ", slot " + std::to_string(b.slot) + "): teacher " +
                   std::to_string(a.teacher) + " against " + std::to_string(b.teacher);
    }
    if (got.placed != want.placed) return "places differ";
    if (got.load != want.load) return "loads differ";
    return "";
}

// Draws with both from the same seed; afterwards the engine must stand at the same point, so
// that both drew the same number of times.
void expect_same_draws(const InvigilationInputs& in, std::uint64_t seed, const std::string& what) {
    seed_random(seed);
    const InvigilationPlan want = reference_draw_invigilators(in);
    // One more number from the engine shows where it stands. If one drawing called rand for a
    // place without candidates and the other didn't, the plans could still agree while these
    // numbers differ; the wide range makes a chance match unlikely.
    const int next_want = rand(1 << 30);
    seed_random(seed);
    const InvigilationPlan got = draw_invigilators(in);
    const int next_got = rand(1 << 30);
    EXPECT_EQ(difference(got, want), "") << what;
    EXPECT_EQ(next_got, next_want) << what << ": the engine was drawn a different number of times";
}

TEST(Invigilation, DrawsAsTheDrawingAsFirstWritten) {
    // Small schools with every kind of odd cell: nothing held, empty texts, short rows, no exam.
    for (unsigned seed = 1; seed <= 300; ++seed) expect_same_draws(random_school(seed), seed, "odd school " + std::to_string(seed));

    // Sets only the size of the school; the other fields keep the defaults of ExamSchool.
    auto exam = [](int rooms, int teachers, int slot_count, int needed) {
        ExamSchool s;
        s.rooms = rooms;
        s.teachers = teachers;
        s.slot_count = slot_count;
        s.needed = needed;
        return s;
    };
    struct Case {
        const char* what;
        ExamSchool school;
    };
    // With a minimum of 0 no Further place can be filled, since no load is below 0, so all places
    // after the first are left to the second pass.
    std::vector<Case> cases = {{"20 classes", class_exam_school(20)},
                               {"60 classes", class_exam_school(60)},
                               {"200 classes", class_exam_school(200)},
                               {"1000 rooms x 1000 teachers", exam(1000, 1000, 4, 2)},
                               {"three invigilators a room", exam(40, 90, 15, 3)},
                               {"more teachers than places: minimum 0", exam(10, 300, 3, 2)},
                               {"one teacher for many rooms", exam(30, 1, 5, 2)}};
    // Loads that tie: every place an exam, everyone takes part, demand a multiple of the teachers
    // (minimum and maximum equal).
    ExamSchool even = exam(20, 40, 10, 2);
    // 20 rooms with 10 slots and 2 invigilators make 400 places, which is 10 for each of the 40
    // teachers, so both averages are 10.
    even.no_exam = even.left_out = even.never_free = even.barred = 0;
    cases.push_back({"even loads", even});
    ExamSchool even_barred = even;
    even_barred.barred = 0.3;
    cases.push_back({"even loads, many barred slots", even_barred});
    // Many teachers never free, and few subjects taught twice over by one teacher.
    ExamSchool never = class_exam_school(60);
    never.never_free = 0.4;
    cases.push_back({"teachers with no free slot", never});
    ExamSchool twice = class_exam_school(60);
    twice.subjects = 2;
    twice.second_subject = 0.9;
    cases.push_back({"subjects held twice", twice});
    ExamSchool nobody_free = exam(5, 8, 3, 2);
    nobody_free.never_free = 1;
    cases.push_back({"nobody free", nobody_free});

    // Taken by reference without const because the loop writes the seed into the school.
    for (Case& c : cases)
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            c.school.seed = seed;
            // The school and the drawing get different seeds: seed builds the school, and seed *
            // 7919 starts the engine for both drawings.
            expect_same_draws(build_exam_school(c.school), seed * 7919, std::string(c.what) + ", seed " + std::to_string(seed));
        }
}

// ---- small schools

Invigilator teacher(const QString& name, std::initializer_list<Cell> subjects, int slot_cells, const Cell& rule = QStringLiteral("平均安排")) {
    // A teacher who is free in every slot and takes part unless another rule is passed. Subjects
    // fill the list from the front, and the index isn't checked, so pass no more than the list can
    // hold.
    Invigilator t;
    t.name = name;
    t.rule = rule;
    t.slot_cells.assign(static_cast<size_t>(slot_cells), QStringLiteral("允许"));
    size_t i = 0;
    for (const Cell& s : subjects) t.subjects[i++] = s;
    return t;
}

ExamRoomPlan room(const QString& name, int needed, std::initializer_list<Cell> slot_cells) {
    return ExamRoomPlan{name, needed, std::vector<Cell>(slot_cells)};
}

TEST(Invigilation, AveragesOfTheDemand) {
    // Worked through: 5 * 2 * 1 = 10 places for 4 teachers give 2 and 3; 8 places give 2 and 2; no
    // rooms give 0 and 0; 3 places for 2 teachers give 1 and 2.
    struct Case {
        int rooms, needed, slot_cells, teachers, lo, hi;
    };
    // places = rooms * needed * slots
    for (const Case& c : {Case{5, 2, 1, 4, 2, 3}, Case{4, 2, 1, 4, 2, 2}, Case{0, 1, 1, 4, 0, 0}, Case{1, 1, 3, 2, 1, 2}}) {
        InvigilationInputs in;
        in.slot_count = c.slot_cells;
        for (int r = 0; r < c.rooms; ++r) {
            ExamRoomPlan p{QStringLiteral("r%1").arg(r), c.needed, {}};
            p.slot_cells.assign(static_cast<size_t>(c.slot_cells), QStringLiteral("语文"));
            in.rooms.push_back(p);
        }
        for (int t = 0; t < c.teachers; ++t) in.teachers.push_back(teacher(QStringLiteral("t%1").arg(t), {QStringLiteral("语文")}, c.slot_cells));
        seed_random(1);
        const InvigilationPlan plan = draw_invigilators(in);
        EXPECT_EQ(plan.min_average, c.lo) << c.rooms << " rooms";
        EXPECT_EQ(plan.max_average, c.hi) << c.rooms << " rooms";
        EXPECT_EQ(check(in, plan), "");
    }
}

TEST(Invigilation, RunsThatAreRefusedBeforeDrawing) {
    // An input that is accepted as it stands. Each part below starts again from a copy and changes
    // one thing, so a refusal can come only from that change.
    InvigilationInputs base;
    base.slot_count = 2;
    base.rooms.push_back(room(QStringLiteral("一"), 1, {QStringLiteral("语文"), kNo}));
    base.teachers.push_back(teacher(QStringLiteral("甲"), {QStringLiteral("语文")}, 2));
    EXPECT_EQ(check_invigilation(base), DrawRefusal::None);

    InvigilationInputs in = base;
    in.teachers.clear();
    EXPECT_EQ(check_invigilation(in), DrawRefusal::NoTeacher);
    in = base;
    in.teachers[0].rule = kBan;
    EXPECT_EQ(check_invigilation(in), DrawRefusal::NoTeacher);
    in.teachers[0].rule = std::nullopt;  // an overall rule that holds nothing takes no part either
    EXPECT_EQ(check_invigilation(in), DrawRefusal::NoTeacher);
    // Drawing a refused input must give a plan without steps rather than fail.
    EXPECT_TRUE(draw_invigilators(in).steps.empty());
    EXPECT_FALSE(refusal_text(DrawRefusal::NoTeacher).isEmpty());

    in = base;
    // Each limit is tested on both sides: 15 slots pass and 16 don't, 1000 rooms or teachers pass
    // and 1001 don't.
    in.slot_count = 16;
    EXPECT_EQ(check_invigilation(in), DrawRefusal::TooManySlots);
    // The rows still hold two cells each, so this also shows that rows shorter than the slot count
    // are accepted.
    in.slot_count = 15;
    EXPECT_EQ(check_invigilation(in), DrawRefusal::None);
    in = base;
    in.rooms.assign(1001, base.rooms[0]);
    EXPECT_EQ(check_invigilation(in), DrawRefusal::TooManyRooms);
    in.rooms.resize(1000);
    EXPECT_EQ(check_invigilation(in), DrawRefusal::None);
    in = base;
    in.teachers.assign(1001, base.teachers[0]);
    EXPECT_EQ(check_invigilation(in), DrawRefusal::TooManyTeachers);
    in.teachers.resize(1000);
    EXPECT_EQ(check_invigilation(in), DrawRefusal::None);
}

TEST(Invigilation, PlaceOneGoesToASubjectTeacherAndEmptyPlacesToTheSecondPass) {
    // Room 一 examines 物理: only 乙 teaches it among the first three subjects (甲 holds nothing
    // that matches); room 二 examines 化学, which nobody teaches, so its place is drawn in the
    // second pass from anybody.
    InvigilationInputs in;
    in.slot_count = 1;
    in.rooms = {room(QStringLiteral("一"), 1, {QStringLiteral("物理")}), room(QStringLiteral("二"), 1, {QStringLiteral("化学")})};
    // Two places for three teachers give averages of 0 and 1. 乙 takes room 一 and is then busy in
    // slot 1, which alone keeps 乙 out of room 二: a load of 1 would still pass in the second pass.
    in.teachers = {teacher(QStringLiteral("甲"), {QStringLiteral("语文"), std::nullopt, QStringLiteral("数学")}, 1),
                   teacher(QStringLiteral("乙"), {QStringLiteral("英语"), QStringLiteral("物理")}, 1),
                   teacher(QStringLiteral("丙"), {}, 1)};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        const InvigilationPlan plan = draw_invigilators(in);
        EXPECT_EQ(result_cell(in, plan, 0, 1), QStringLiteral("乙"));
        const QString second = result_cell(in, plan, 1, 1);
        EXPECT_TRUE(second == QStringLiteral("甲") || second == QStringLiteral("丙")) << second.toStdString();
        // Place 1 of room 一, place 1 of room 二 and the second try for room 二; room 一 is full by
        // then and gets no second try.
        ASSERT_EQ(plan.steps.size(), 3u);
        EXPECT_EQ(plan.steps[1].teacher, -1);  // 化学 in the first pass: nobody
        EXPECT_EQ(plan.steps[2].kind, DrawKind::Second);
        EXPECT_EQ(check(in, plan), "");
    }
}

TEST(Invigilation, CellsWithoutExamAndRoomsWithoutInvigilators) {
    InvigilationInputs in;
    in.slot_count = 4;
    // Slot 2 "不安排", slot 3 holds nothing (no exam, no text), slot 4 an empty subject (an exam).
    in.rooms = {room(QStringLiteral("一"), 2, {QStringLiteral("语文"), kNo, std::nullopt, QString()}),
                room(QStringLiteral("二"), 0, {QStringLiteral("语文"), kNo, QStringLiteral("语文"), QStringLiteral("语文")})};
    // Six teachers for four places give a minimum of 0, so the Further places find nobody and the
    // second pass adds the second name in slot 1.
    for (int t = 0; t < 6; ++t) in.teachers.push_back(teacher(QStringLiteral("t%1").arg(t), {QStringLiteral("语文")}, 4));
    seed_random(3);
    const InvigilationPlan plan = draw_invigilators(in);
    EXPECT_EQ(plan.demand, 4);  // two slots of room 一 with two invigilators each
    EXPECT_EQ(result_cell(in, plan, 0, 1).split('\n').size(), 2);
    EXPECT_EQ(result_cell(in, plan, 0, 2), kNo);
    EXPECT_EQ(result_cell(in, plan, 0, 3), QString());
    EXPECT_EQ(result_cell(in, plan, 0, 4).split('\n').size(), 2);  // nobody teaches "": both from the second pass
    EXPECT_EQ(result_cell(in, plan, 1, 1), QString());             // a room that needs nobody
    EXPECT_EQ(result_cell(in, plan, 1, 2), kNo);
    EXPECT_EQ(check(in, plan), "");
}

TEST(Invigilation, NobodyTwiceInASlotAndBarredSlotsStayFree) {
    InvigilationInputs in;
    in.slot_count = 2;
    // 4 rooms with 2 slots and 2 places make 16 places, so five teachers get averages of 3 and 4.
    // With two slots nobody can pass a load of 2, so the load limits never decide here, only who
    // is busy or barred.
    for (int r = 0; r < 4; ++r) in.rooms.push_back(room(QStringLiteral("r%1").arg(r), 2, {QStringLiteral("语文"), QStringLiteral("语文")}));
    for (int t = 0; t < 5; ++t) in.teachers.push_back(teacher(QStringLiteral("t%1").arg(t), {QStringLiteral("语文")}, 2));
    in.teachers[0].slot_cells[1] = kBan;
    in.teachers[1].slot_cells[1] = std::nullopt;  // an availability that holds nothing bars the slot
    seed_random(11);
    const InvigilationPlan plan = draw_invigilators(in);
    for (int s = 1; s <= 2; ++s) {
        QStringList all;
        // A cell without names would otherwise split into one empty text and be counted as a name.
        for (int r = 0; r < 4; ++r) all += result_cell(in, plan, r, s).split('\n', Qt::SkipEmptyParts);
        // The set drops repeated names, so equal sizes mean that nobody stands in two rooms in
        // this slot.
        EXPECT_EQ(all.size(), QSet<QString>(all.begin(), all.end()).size()) << "slot " << s;
        if (s == 2) {
            EXPECT_FALSE(all.contains(QStringLiteral("t0")));
            EXPECT_FALSE(all.contains(QStringLiteral("t1")));
            EXPECT_EQ(all.size(), 3);  // only three teachers are free: five places stay empty
        } else {
            // All five teachers are placed, and three of the eight places stay empty.
            EXPECT_EQ(all.size(), 5);
        }
    }
    EXPECT_EQ(check(in, plan), "");
}

TEST(Invigilation, EveryQualifyingTeacherCanBeDrawn) {
    InvigilationInputs in;
    in.slot_count = 1;
    in.rooms = {room(QStringLiteral("一"), 1, {QStringLiteral("语文")})};
    for (int t = 0; t < 4; ++t) in.teachers.push_back(teacher(QStringLiteral("t%1").arg(t), {QStringLiteral("语文")}, 1));
    // Leaves t0, t1 and t3 for the single place, with averages of 0 and 1.
    in.teachers[2].rule = kBan;
    std::map<QString, int> seen;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        ++seen[result_cell(in, draw_invigilators(in), 0, 1)];
    }
    // An unfilled place would add an empty name to the map, so three entries, with t2 absent, mean
    // the place was filled for every seed.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(QStringLiteral("t2")), 0u);
    // An even draw gives each of the three about 67 of the 200 runs; the bound of 30 is far enough
    // below that to allow for chance, yet shows a teacher who is hardly ever drawn.
    for (const auto& [name, times] : seen) EXPECT_GT(times, 30) << name.toStdString();
}

}  // namespace
}  // namespace orv::test
