/*
 * Converts rotations between quaternions, Euler angles, axis and angle, and basis vectors, and
 * measures and blends them. Most conversions widen to double, work on QuaternionD and return
 * through toFloat, which normalises and narrows in one step. LookRotation builds a basis for
 * FromBasis and falls back on FromToRotation when the up direction gives no help. The blends first
 * put both quaternions on the same side, since q and -q are the same rotation, and RotateTowards
 * turns an angle limit into a blend factor for SlerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Conversions are done in double so that angles read back and turns between near-opposite
// directions keep full single precision.
struct QuaternionD {
    double x, y, z, w;

    // Hamilton product: the result applies r first and this quaternion second, as with matrices.
    QuaternionD operator*(const QuaternionD& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    Quaternion toFloat() const {
        // The length is not tested, so a caller must not pass four zeros.
        const double n = std::sqrt(x * x + y * y + z * z + w * w);
        return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
                static_cast<float>(w / n)};
    }
};

// A double constant of its own, because Mathf::Deg2Rad is a float and would limit the conversions
// to single precision.
constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;

QuaternionD halfTurn(double degrees, double ax, double ay, double az) {
    // A quaternion holds half the angle: 90 degrees about y gives sin 45 and cos 45, so (0,
    // 0.7071, 0, 0.7071). The axis must have unit length.
    const double h = degrees * kDeg2RadD * 0.5;
    const double s = std::sin(h);
    return {ax * s, ay * s, az * s, std::cos(h)};
}

// An angle in radians as degrees in [0, 360).
float wrappedDegrees(double radians) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    double d = std::fmod(radians / kDeg2RadD, 360.0);
    if (d < 0.0) {
        d += 360.0;
    } else if (d == 0.0) {
        d = 0.0;  // no -0 in files
    }
    const float f = static_cast<float>(d);
    // A tiny negative angle such as -1e-9 becomes 359.999999999, which rounds to 360 as a float;
    // it has to read 0 to stay inside the range.
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const QuaternionD qx = halfTurn(x, 1.0, 0.0, 0.0);
    const QuaternionD qy = halfTurn(y, 0.0, 1.0, 0.0);
    const QuaternionD qz = halfTurn(z, 0.0, 0.0, 1.0);
    // Applied from right to left: z first, then x, then y. eulerAngles() relies on this order, so
    // the two must change together.
    return (qy * qx * qz).toFloat();
}

Vector3 Quaternion::eulerAngles() const {
    const double qx = x, qy = y, qz = z, qw = w;
    // The matrix entries below are divided by the squared length, so a quaternion that isn't
    // normalised yields the same angles. A zero or NaN one has no angles and gives zero.
    const double n2 = qx * qx + qy * qy + qz * qz + qw * qw;
    if (!(n2 > 0.0)) return Vector3::zero();
    // The entries of the rotation matrix R = Ry * Rx * Rz that fix the angles:
    //   R12 = -sin x,  (R10, R11) = cos x (sin z, cos z),  (R02, R22) = cos x (sin y, cos y).
    const double r12 = 2.0 * (qy * qz - qw * qx) / n2;
    const double r10 = 2.0 * (qx * qy + qw * qz) / n2;
    const double r11 = (qw * qw - qx * qx + qy * qy - qz * qz) / n2;
    const double r02 = 2.0 * (qx * qz + qw * qy) / n2;
    const double r22 = (qw * qw - qx * qx - qy * qy + qz * qz) / n2;
    // Not negative, which keeps x between -90 and 90 before wrapping. Using atan2 with it stays
    // accurate near 90 degrees, where an arcsine loses digits.
    const double cosX = std::hypot(r10, r11);
    const double angleX = std::atan2(-r12, cosX);
    double angleY;
    double angleZ;
    if (cosX > 1e-7) {
        angleY = std::atan2(r02, r22);
        angleZ = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: turns about y and z share one axis. Put all of it in y.
        const double r00 = (qw * qw + qx * qx - qy * qy - qz * qz) / n2;
        const double r20 = 2.0 * (qx * qz - qw * qy) / n2;
        // With z taken as 0, r00 is cos y and r20 is -sin y. At x = 90, for example, y = 30 with z
        // = 10 is the same turn as y = 20 with z = 0.
        angleY = std::atan2(-r20, r00);
        angleZ = 0.0;
    }
    return {wrappedDegrees(angleX), wrappedDegrees(angleY), wrappedDegrees(angleZ)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const double ax = axis.x, ay = axis.y, az = axis.z;
    const double length = std::sqrt(ax * ax + ay * ay + az * az);
    if (length <= Vector3::kEpsilon) return identity();
    return halfTurn(angle, ax / length, ay / length, az / length).toFloat();
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const double vx = x, vy = y, vz = z;
    const double s = std::sqrt(vx * vx + vy * vy + vz * vz);
    // Without a vector part there is no axis to recover, so a fixed one is given and the division
    // below is avoided.
    if (s <= 1e-12) {
        angle = 0.0f;
        axis = Vector3::right();
        return;
    }
    // A common scale cancels in atan2, so unit length isn't needed. The angle runs from 0 to 360:
    // a negative w gives more than 180, as (0, 0.7071, 0, -0.7071) reads 270 about y.
    angle = static_cast<float>(2.0 * std::atan2(s, static_cast<double>(w)) / kDeg2RadD);
    axis = {static_cast<float>(vx / s), static_cast<float>(vy / s), static_cast<float>(vz / s)};
}

Quaternion Quaternion::FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // The vectors become the columns of the matrix, named m[row][column]. They should be
    // perpendicular unit vectors with right = Cross(up, forward), otherwise the matrix is no
    // rotation.
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    QuaternionD q{};
    // Take the largest of w, x, y, z from the diagonal, the others from the off-diagonal terms.
    if (trace > 0.0) {
        // For a rotation the trace is 4w² - 1, so s is 4w and m21 - m12, being 4wx, yields x. The
        // identity has trace 3, s = 4 and w = 1.
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x, and it stays well above zero where w vanishes: a half turn about x has
        // diagonal (1, -1, -1), so s = 4, x = 1 and w = 0. The next two branches do the same for y
        // and z.
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return q.toFloat();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    const Vector3 r = Vector3::Cross(upwards, f).normalized();
    // The cross product vanishes when upwards is zero or lies along f. The roll is then
    // undetermined, and the shortest turn from forward is used.
    if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    // The up vector is recomputed from f and r, since upwards need not be perpendicular to
    // forward; it just settles the roll.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    if (from.magnitude() <= Vector3::kEpsilon || to.magnitude() <= Vector3::kEpsilon) return identity();
    // Unit vectors in double: near-opposite directions leave 1 + a.b tiny, and single precision
    // would lose it.
    const double fromLength = std::sqrt(static_cast<double>(from.x) * from.x + static_cast<double>(from.y) * from.y +
                                        static_cast<double>(from.z) * from.z);
    const double toLength = std::sqrt(static_cast<double>(to.x) * to.x + static_cast<double>(to.y) * to.y +
                                      static_cast<double>(to.z) * to.z);
    const double ax = from.x / fromLength, ay = from.y / fromLength, az = from.z / fromLength;
    const double bx = to.x / toLength, by = to.y / toLength, bz = to.z / toLength;
    // From (1, 0, 0) to (0, 1, 0), w is 1 and the cross product is (0, 0, 1), which normalises to
    // (0, 0, 0.7071, 0.7071): 90 degrees about z.
    const double w = 1.0 + ax * bx + ay * by + az * bz;
    if (w < 1e-12) {
        // Opposite directions have no cross product to serve as axis, and a half turn about any
        // perpendicular will do. This return skips toFloat, so the axis has to arrive with unit
        // length.
        const Vector3 axis = Vector3::AnyPerpendicular(from);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // (a x b, 1 + a.b) is the half-way turn's quaternion, scaled; normalising finishes it.
    return QuaternionD{ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx, w}.toFloat();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The turn from a to b is conj(a) * b; its half angle is atan2(|vector part|, |w|).
    const QuaternionD ca{-static_cast<double>(a.x), -static_cast<double>(a.y), -static_cast<double>(a.z),
                         static_cast<double>(a.w)};
    const QuaternionD r = ca * QuaternionD{b.x, b.y, b.z, b.w};
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // Dropping the sign of w picks the shorter of the two ways round, so the result lies between 0
    // and 180. atan2 also resolves small angles that an arccosine of w would round to zero.
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(r.w)) / kDeg2RadD);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    // Dividing by the squared length inverts a quaternion of other than unit length as well: w = 2
    // alone becomes 2 / 4 = 0.5. A zero quaternion must be kept out by the caller.
    const float n2 = Dot(q, q);
    return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // A negative dot product means b is nearer as -b; without the flip the blend would take the
    // long way round.
    const float sb = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float ta = 1.0f - t;
    const float tb = t * sb;
    // Blends along the straight chord and then normalises, so the path matches Slerp but the
    // turning speed varies along it.
    return Quaternion{a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const double na = std::sqrt(static_cast<double>(Dot(a, a)));
    const double nb = std::sqrt(static_cast<double>(Dot(b, b)));
    if (!(na > 0.0) || !(nb > 0.0)) return identity();
    const QuaternionD qa{a.x / na, a.y / na, a.z / na, a.w / na};
    QuaternionD qb{b.x / nb, b.y / nb, b.z / nb, b.w / nb};
    double cosTheta = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    if (cosTheta < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        cosTheta = -cosTheta;
    }
    double wa = 1.0 - t;
    double wb = t;
    // Nearly equal rotations keep the linear weights, because sinTheta approaches zero. The test
    // also keeps a cosTheta rounded above 1 away from acos, which would return NaN.
    if (cosTheta < 1.0 - 1e-9) {
        const double theta = std::acos(cosTheta);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return QuaternionD{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb}
        .toFloat();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero below when the rotations already agree.
    if (angle == 0.0f) return to;
    // A limit of 30 degrees over a 90-degree gap gives t = 1/3; the cap at 1 stops on the target.
    // There is no lower cap, so a negative limit turns away from it.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    // Zero, vanishingly short and NaN quaternions become the identity, which lets WorldToCamera
    // call Inverse on the result without dividing by zero.
    if (!(n > 1e-15f)) return identity();
    return {x / n, y / n, z / n, w / n};
}

}  // namespace engine
