#pragma once
#include "gamut/Vector3.h"

namespace quillon {

// Determinant of a row-major square matrix of order 2, 3 or 4; 0 for any other order.
// Order 3 uses the rule of Sarrus, term by term as the pole search expects.
float Determinant(const float* m, int order);


// Solves T + u (A - T) + v (B - T) = P + t D by Cramer's rule. Accepted when u and v lie
// in [-0.000001, 1]; u + v and t are not tested, so the whole parallelogram counts.
// A zero (or non-finite) determinant, or any non-finite parameter, is not a crossing.
bool IntersectRayTriangle(const Vec3f& P, const Vec3f& D, const Vec3f& T, const Vec3f& A,
                          const Vec3f& B, float& u, float& v, float& t);

} // namespace quillon
