#pragma once
// Maths values as text, for log lines that name the value they refuse: "(1.000000, 2.000000, 3.000000)".
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

std::string ToString(const Vector3& v);
std::string ToString(const Quaternion& q);

}  // namespace engine
