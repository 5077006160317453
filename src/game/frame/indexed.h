// Tables indexed the way the game numbers things.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace ostrel {

// A table indexed the way the game numbers it (rooms 1..17, items 1..39, stories 0..4, ...).
// Any other index is a programming error and throws std::out_of_range.
template <typename T, int First, int Last>
class Indexed {
  public:
    static constexpr int kFirst = First;
    static constexpr int kLast = Last;

    constexpr Indexed() : v_{} {}
    constexpr Indexed(std::initializer_list<T> values) : v_{} {
        if (values.size() != v_.size()) throw std::length_error("Indexed: wrong number of values");
        std::size_t i = 0;
        for (const T& x : values) v_[i++] = x;
    }

    static constexpr bool contains(int i) { return i >= First && i <= Last; }
    constexpr T& operator[](int i) { return v_[slot(i)]; }
    constexpr const T& operator[](int i) const { return v_[slot(i)]; }
    constexpr void fill(const T& x) { v_.fill(x); }
    constexpr bool operator==(const Indexed&) const = default;

  private:
    static constexpr std::size_t slot(int i) {
        if (!contains(i)) throw std::out_of_range("Indexed: index " + std::to_string(i));
        return static_cast<std::size_t>(i - First);
    }
    std::array<T, Last - First + 1> v_;
};

}  // namespace ostrel
