#pragma once

#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// A list of move-only elements claims a copy constructor it cannot instantiate.
template <class T>
constexpr bool IsCopyable() {
    if constexpr (requires { typename T::value_type; })
        return std::is_copy_constructible_v<T> &&
               std::is_copy_constructible_v<typename T::value_type>;
    else
        return std::is_copy_constructible_v<T>;
}
}  // namespace detail

// Run-time state inside a copyable component (a cached part, a subscription, what is on
// screen): a copy starts from the value the field was declared with instead of copying, so a
// component's copy constructor can stay the default and copy exactly its settings. Move-only
// values (an owner, a subscription) start empty in a copy.
//
// The value is reached one way only, `field.value`, for reading and writing alike: every use
// then shows that it touches state a copy does not carry.
//
// clang-format 14 mangles requires-clauses: this class keeps its own layout.
// clang-format off
template <class T>
class InstanceOnly {
    static constexpr bool kCopyable = detail::IsCopyable<T>();
    struct None {};

public:
    InstanceOnly() = default;
    // The value given here is the field's declared default: a copy starts from it again.
    explicit InstanceOnly(T v) requires kCopyable : value(v), initial(std::move(v)) {}
    // Explicit, so that only a component's own copy makes one: `auto x = field`, a lambda
    // returning the field or a braced list of fields would silently read the declared default.
    explicit InstanceOnly(const InstanceOnly& other)
        : value(other.Initial()), initial(other.initial) {}
    InstanceOnly(InstanceOnly&&) noexcept = default;
    // Assigning a component sets the values only: the declared defaults stay what a copy
    // starts from.
    InstanceOnly& operator=(const InstanceOnly& other) requires kCopyable {
        value = other.value;
        return *this;
    }
    InstanceOnly& operator=(InstanceOnly&& other) noexcept {
        value = std::move(other.value);
        return *this;
    }

    T value{};

private:
    T Initial() const {
        if constexpr (kCopyable) return initial;
        else return T{};
    }

    [[no_unique_address]] std::conditional_t<kCopyable, T, None> initial{};
};
// clang-format on

}  // namespace engine
