#pragma once
#include <array>
#include <cmath>

namespace quillon {

// A point or a direction in (a*, L*, b*) order: the viewport's x, y, z. One type for the
// builder's float geometry and the solid's double geometry.
template <typename T> using Vector3 = std::array<T, 3>;
using Vec3f = Vector3<float>;
using Vec3d = Vector3<double>;

template <typename T> constexpr Vector3<T> Sub(const Vector3<T>& p, const Vector3<T>& q)
{
    return {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
}
template <typename T> constexpr Vector3<T> Plus(const Vector3<T>& p, const Vector3<T>& q)
{
    return {p[0] + q[0], p[1] + q[1], p[2] + q[2]};
}
template <typename T> constexpr Vector3<T> Scaled(const Vector3<T>& p, T s) { return {p[0] * s, p[1] * s, p[2] * s}; }
template <typename T> constexpr T Dot(const Vector3<T>& p, const Vector3<T>& q)
{
    return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
}
template <typename T> constexpr Vector3<T> Cross(const Vector3<T>& p, const Vector3<T>& q)
{
    return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}
template <typename T> T Length(const Vector3<T>& p) { return std::sqrt(Dot(p, p)); }

inline int SignOf(double x) { return (x > 0.0) - (x < 0.0); }

} // namespace quillon
