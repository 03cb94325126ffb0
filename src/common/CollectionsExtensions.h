#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

// Helpers on sequences (vector, array, deque, span...) and maps (map, unordered_map...).
namespace game::ExtensionMethods {

namespace detail {

template <class M>
concept Map = requires(const M& m, const typename M::key_type& k) {
    typename M::mapped_type;
    m.find(k);
    m.end();
};

template <class S>
concept Sequence = !Map<S> && requires(S & s, std::size_t i) {
    s.size();
    s[i];
};

template <class S, std::integral I>
bool InRange(const S& s, I index) {
    if constexpr (std::is_signed_v<I>) {
        if (index < 0) {
            return false;
        }
    }
    return static_cast<std::size_t>(index) < static_cast<std::size_t>(s.size());
}

}  // namespace detail

// The element at `index`, or `fallback` when the index is negative or past the end.
template <detail::Sequence S, std::integral I>
auto GetOrElse(const S& s, I index, const std::remove_cvref_t<decltype(s[0])>& fallback)
    -> std::remove_cvref_t<decltype(s[0])> {
    return detail::InRange(s, index) ? s[static_cast<std::size_t>(index)] : fallback;
}

// The value under `key`, or `fallback` when the key is missing.
template <detail::Map M>
typename M::mapped_type GetOrElse(const M& m, const typename M::key_type& key,
                                  const typename M::mapped_type& fallback) {
    auto it = m.find(key);
    return it != m.end() ? it->second : fallback;
}

// A pointer to the element, or null when the index is out of range.
template <detail::Sequence S, std::integral I>
auto GetOrNull(S& s, I index) -> decltype(&s[0]) {
    return detail::InRange(s, index) ? &s[static_cast<std::size_t>(index)] : nullptr;
}

// A pointer to the value under `key`, or null when the key is missing.
template <detail::Map M>
auto GetOrNull(M& m, const typename M::key_type& key) -> decltype(&m.find(key)->second) {
    auto it = m.find(key);
    return it != m.end() ? &it->second : nullptr;
}

// Calls `func` on each element in order.
template <class S, class F>
void ForEach(S&& s, F&& func) {
    for (auto&& element : s) {
        func(element);
    }
}

// The same, returning the sequence for chaining; `func` may change the elements.
template <class S, class F>
S& Modify(S& s, F&& func) {
    for (auto& element : s) {
        func(element);
    }
    return s;
}

}  // namespace game::ExtensionMethods
