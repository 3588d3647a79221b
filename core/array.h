// 1-based arrays with fixed bounds, as the working state of the scheduling engine declares them.
// Every index is checked against its declared bounds; an index outside them is a fault and stops
// the program with a message naming the array's bounds and the index, so it is found rather than
// tolerated. Callers that take numbers from outside (tables, plans) test them before indexing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace orv {

[[noreturn]] inline void array_index_fault(long index, long bound, int dim) {
    std::fprintf(stderr, "array index %ld outside 1..%ld (dimension %d)\n", index, bound, dim);
    std::abort();
}

template <typename T, int... Bounds>
class Array;

// One dimension.
template <typename T, int N>
class Array<T, N> {
public:
    static constexpr int bound = N;
    static constexpr bool in_range(long i) { return i >= 1 && i <= N; }

    T& operator()(long i) { check(i); return data_[static_cast<std::size_t>(i - 1)]; }
    const T& operator()(long i) const { check(i); return data_[static_cast<std::size_t>(i - 1)]; }
    T& operator[](long i) { return (*this)(i); }
    const T& operator[](long i) const { return (*this)(i); }

    void fill(const T& v) { data_.fill(v); }

private:
    static void check(long i) { if (!in_range(i)) array_index_fault(i, N, 1); }
    std::array<T, static_cast<std::size_t>(N)> data_{};
};

// Several dimensions, indexed as a(i, j, ...), first index first as declared.
template <typename T, int N, int M, int... Rest>
class Array<T, N, M, Rest...> {
public:
    static constexpr int bound = N;
    using Inner = Array<T, M, Rest...>;

    template <typename... Idx>
    T& operator()(long i, Idx... rest) { check(i); return rows_[static_cast<std::size_t>(i - 1)](rest...); }
    template <typename... Idx>
    const T& operator()(long i, Idx... rest) const { check(i); return rows_[static_cast<std::size_t>(i - 1)](rest...); }

    Inner& row(long i) { check(i); return rows_[static_cast<std::size_t>(i - 1)]; }
    const Inner& row(long i) const { check(i); return rows_[static_cast<std::size_t>(i - 1)]; }

    void fill(const T& v) { for (auto& r : rows_) r.fill(v); }

private:
    static void check(long i) { if (i < 1 || i > N) array_index_fault(i, N, 1); }
    std::array<Inner, static_cast<std::size_t>(N)> rows_{};
};

}  // namespace orv
