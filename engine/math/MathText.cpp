/*
 * Writes a vector's or quaternion's components in parentheses through one shared joiner, which
 * puts a comma before a value once the text holds more than the opening bracket.
 */
#include "engine/math/MathText.h"

#include <initializer_list>

namespace engine {
namespace {

std::string Join(std::initializer_list<float> values) {
    std::string out("(");
    for (const float value : values) {
        if (out.size() > 1) out += ", ";
        out += std::to_string(value);
    }
    out += ")";
    return out;
}

}  // namespace

std::string ToString(const Vector3& v) { return Join({v.x, v.y, v.z}); }

std::string ToString(const Quaternion& q) { return Join({q.x, q.y, q.z, q.w}); }

}  // namespace engine
