// Small vector helpers for the shaders, in display units (y downwards).
#pragma once

#include <cmath>

// Plain value types and inline operators with which the shaders add, scale and measure 2D offsets
// and 3D directions; dot is overloaded for both and the lengths are built on it.
struct V2 {
    double x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, double k) {
    return {a.x * k, a.y * k};
}
inline double dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline double length(V2 a) {
    return std::sqrt(dot(a, a));
}

struct V3 {
    double x = 0, y = 0, z = 0;
};
inline double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The vector must not be zero, because its length divides each component.
inline V3 normalised(V3 a) {
    const double l = std::sqrt(dot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}

inline constexpr double pi = 3.14159265358979323846;
