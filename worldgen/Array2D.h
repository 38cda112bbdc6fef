/*
 * The cells lie in one vector, row after row, so callers can address a cell by its coordinates or
 * run over data() when the position does not matter.
 */
#pragma once

// A rectangular grid of values indexed [x, y].

#include <cstdint>
#include <vector>

namespace worldgen {

template <class T> class Array2D
{
public:
    Array2D() = default;
    Array2D(int32_t width, int32_t height, T value = T{})
        : w(width), h(height), values(static_cast<size_t>(width) * static_cast<size_t>(height), value)
    {}

    int32_t width() const { return w; }
    int32_t height() const { return h; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < w && y >= 0 && y < h; }

    T& operator()(int32_t x, int32_t y) { return values[Index(x, y)]; }
    const T& operator()(int32_t x, int32_t y) const { return values[Index(x, y)]; }

    const std::vector<T>& data() const { return values; }
    std::vector<T>& data() { return values; }

    friend bool operator==(const Array2D&, const Array2D&) = default;

private:
    // x varies fastest: in a grid 10 wide, (2, 3) is element 32. An x of w would name the next
    // row's first cell, so Contains must hold.
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(x) + static_cast<size_t>(y) * w; }

    int32_t w = 0;
    int32_t h = 0;
    std::vector<T> values;
};

} // namespace worldgen
