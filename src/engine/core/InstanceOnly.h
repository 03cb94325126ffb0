#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
template <class T>
struct IsOwningPointer : std::false_type {};
template <class T, class D>
struct IsOwningPointer<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsOwningPointer<std::shared_ptr<T>> : std::true_type {};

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
// component's copy constructor can stay the default and copy exactly its settings. The field
// reads like what it wraps: a wrapped pointer is dereferenced by `*` and `->`, any other value
// is reached by them, a list iterates. Move-only values (an owner, a subscription) start empty
// in a copy. Read the value (`*field`, `field.value`, or through the conversion) to pass it on.
//
// clang-format 14 mangles requires-clauses: this class keeps its own layout.
// clang-format off
template <class T>
class InstanceOnly {
    static constexpr bool kCopyable = detail::IsCopyable<T>();
    static constexpr bool kPointer = std::is_pointer_v<T> || detail::IsOwningPointer<T>::value;
    struct None {};

public:
    InstanceOnly() = default;
    // The value given here is the field's declared default: a copy starts from it again.
    InstanceOnly(T v) requires kCopyable  // NOLINT: implicit on purpose
        : value(v), initial(std::move(v)) {}
    // Explicit, so that only a component's own copy makes one: `auto x = field`, a lambda
    // returning the field or a braced list of fields would silently read the declared default.
    explicit InstanceOnly(const InstanceOnly& other)
        : value(other.Initial()), initial(other.initial) {}
    InstanceOnly(InstanceOnly&&) noexcept = default;
    // Assigning sets the value only: the declared default stays what a copy starts from.
    InstanceOnly& operator=(const InstanceOnly& other) requires kCopyable {
        value = other.value;
        return *this;
    }
    InstanceOnly& operator=(InstanceOnly&& other) noexcept {
        value = std::move(other.value);
        return *this;
    }
    template <class U> requires std::is_assignable_v<T&, U&&>
    InstanceOnly& operator=(U&& v) {
        value = std::forward<U>(v);
        return *this;
    }

    operator T&() { return value; }  // NOLINT: implicit on purpose
    operator const T&() const { return value; }
    explicit operator bool() const requires kPointer { return static_cast<bool>(value); }

    decltype(auto) operator*() {
        if constexpr (kPointer) return *value;
        else return (value);
    }
    decltype(auto) operator*() const {
        if constexpr (kPointer) return *value;
        else return (value);
    }
    auto operator->() {
        if constexpr (std::is_pointer_v<T>) return value;
        else if constexpr (kPointer) return value.get();
        else return &value;
    }
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>) return value;
        else if constexpr (kPointer) return value.get();
        else return &value;
    }
    // The raw pointer of a wrapped pointer.
    auto get() const requires kPointer {
        if constexpr (std::is_pointer_v<T>) return value;
        else return value.get();
    }

    // Compares as the value does: templated comparisons (a smart pointer's) would not look
    // through the conversion above.
    friend bool operator==(const InstanceOnly& a, const T& b) requires std::is_class_v<T> {
        return a.value == b;
    }

    // A wrapped list reads like the list.
    bool empty() const requires requires(const T& t) { t.empty(); } { return value.empty(); }
    auto size() const requires requires(const T& t) { t.size(); } { return value.size(); }
    auto begin() requires requires(T& t) { t.begin(); } { return value.begin(); }
    auto end() requires requires(T& t) { t.end(); } { return value.end(); }
    auto begin() const requires requires(const T& t) { t.begin(); } { return value.begin(); }
    auto end() const requires requires(const T& t) { t.end(); } { return value.end(); }
    template <class I> requires requires(T& t, I i) { t[i]; }
    decltype(auto) operator[](I i) { return value[i]; }
    template <class I> requires requires(const T& t, I i) { t[i]; }
    decltype(auto) operator[](I i) const { return value[i]; }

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
