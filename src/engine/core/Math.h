/*
 * Small value types for vectors, colours and rectangles, with the arithmetic and interpolation
 * that work on them. Operators act component by component, and the compound assignments are
 * written through the plain ones. Equality is exact on every component, while Approximately
 * compares scalars with a tolerance. Nothing is clamped by the arithmetic itself; the Lerp
 * overloads clamp only their t.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
// Multiply an angle in degrees by this to get radians: 90 becomes about 1.571.
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// ---------------------------------------------------------------------------------------------
// Vectors
// ---------------------------------------------------------------------------------------------

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared, but the limit has to be squared too:
    // (3, 4) gives 25, where Magnitude gives 5.
    float SqrMagnitude() const { return x * x + y * y; }
    // The zero vector stays zero rather than turning into NaNs.
    Vec2 Normalized() const {
        float m = Magnitude();
        // The threshold also catches vectors too short to give a dependable direction.
        return m > 1e-6f ? Vec2{x / m, y / m} : Vec2{};
    }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    // Places a 2D vector at the given depth; xy() goes back and drops z.
    static constexpr Vec3 FromVec2(Vec2 v, float depth = 0.0f) { return {v.x, v.y, depth}; }
    constexpr Vec2 xy() const { return {x, y}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    // As with Vec2, a length of 1e-6 or less gives the zero vector, so callers can't count on a
    // unit length.
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-6f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 a) {
    return {-a.x, -a.y};
}
constexpr Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator*(float s, Vec2 a) {
    return {a.x * s, a.y * s};
}
// The divisor is not checked, so the caller keeps it away from zero.
constexpr Vec2 operator/(Vec2 a, float s) {
    return {a.x / s, a.y / s};
}
// Component-wise, as scaling needs.
constexpr Vec2 operator*(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vec2& operator+=(Vec2& a, Vec2 b) {
    return a = a + b;
}
constexpr Vec2& operator-=(Vec2& a, Vec2 b) {
    return a = a - b;
}
constexpr Vec2& operator*=(Vec2& a, float s) {
    return a = a * s;
}
// Exact comparison: results that differ by one rounding step are unequal, and a vector holding a
// NaN is unequal even to itself.
constexpr bool operator==(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator/(Vec3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
// Component-wise, neither a dot nor a cross product: (1, 2, 3) * (2, 2, 2) is (2, 4, 6).
constexpr Vec3 operator*(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vec3& operator+=(Vec3& a, Vec3 b) {
    return a = a + b;
}
constexpr Vec3& operator-=(Vec3& a, Vec3 b) {
    return a = a - b;
}
constexpr Vec3& operator*=(Vec3& a, float s) {
    return a = a * s;
}
constexpr bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Zero for perpendicular vectors, positive when they point to the same side, negative when they
// oppose.
constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Magnitude();
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Magnitude();
}

// ---------------------------------------------------------------------------------------------
// Colour
// ---------------------------------------------------------------------------------------------

// Linear 0..1 channels, straight (not premultiplied) alpha.
struct Color {
    // The range is not enforced here: sums and scaling may leave 0..1, and ToHex clamps when it
    // writes.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, so a default Color is black, not transparent.
    float a = 1.0f;

    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional). A malformed text is a programmer error in
    // the look tables: it is logged and yields opaque magenta so that it shows on screen.
    static Color FromHex(std::string_view hex);
    // Empty unless exactly 6 or 8 hex digits follow the optional '#'. Nothing is logged, which
    // suits text that may well be malformed.
    static std::optional<Color> ParseHex(std::string_view hex);
    // "#RRGGBBAA", upper case.
    std::string ToHex() const;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Its colour is black, so Lerp from Clear to White passes through half-transparent grey (0.5,
    // 0.5, 0.5, 0.5). To fade without darkening, start from the target's WithAlpha(0).
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Alpha takes part as well, here and in the operators below: two opaque colours add up to alpha 2.
// Lerp needs the unclamped results, since b - a is negative for a falling channel.
constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(Color x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
// Tinting: White leaves the other colour unchanged, and alphas multiply, so 0.5 on 0.5 gives 0.25.
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator/(Color x, float s) {
    return {x.r / s, x.g / s, x.b / s, x.a / s};
}
constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// ---------------------------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------------------------

struct Rect {
    // x and y are the min corner. Sizes are expected to be zero or more; with a zero or negative
    // one Contains is false for every point.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Takes edges and stores a size: MinMax(2, 3, 10, 8) has width 8 and height 5. The edges are
    // not sorted, so min has to come first.
    static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    // Min edges inclusive, max edges exclusive, so that adjacent rectangles never both contain
    // a point on their shared edge.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // Strict comparisons, so rectangles that merely touch do not overlap: spans 0..10 and 10..20
    // give false.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

constexpr bool operator==(const Rect& p, const Rect& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}

// ---------------------------------------------------------------------------------------------
// Scalar helpers. Lerp clamps t to [0, 1]; LerpUnclamped does not.
// ---------------------------------------------------------------------------------------------

constexpr float Clamp01(float v) {
    // Both tests are false for NaN, which therefore passes through unchanged.
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// Expects lo <= hi.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// t outside 0..1 extrapolates: from 10 to 20, t = 1.5 gives 25, where Lerp stops at 20.
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr Color Lerp(Color a, Color b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    // The equality test prevents a division by zero. a may be the larger end: from 10 to 0, v =
    // 7.5 gives -2.5 / -10 = 0.25.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
constexpr float MoveTowards(float current, float target, float maxDelta) {
    // Within one step of the target it lands exactly there, so it never overshoots: from 0 to 10
    // by 4 goes 4, 8, 10. maxDelta is expected to be zero or more.
    if (target - current <= maxDelta && current - target <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b, float epsilon = 1e-5f) {
    // The tolerance grows with the larger value but never drops below epsilon: by default about
    // 0.01 around 1000 and 0.00001 near zero.
    return std::fabs(a - b) <= epsilon * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

}  // namespace engine
