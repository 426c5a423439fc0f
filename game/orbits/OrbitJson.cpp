#include "game/orbits/OrbitJson.h"

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace orvanta {

engine::Json OrbitNumberJson(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0 ? "Infinity" : "-Infinity";
    return value;
}

engine::Json OrbitVectorJson(const engine::DoubleVector3& v) {
    engine::Json out = engine::Json::object();
    out["x"] = OrbitNumberJson(v.x);
    out["y"] = OrbitNumberJson(v.y);
    out["z"] = OrbitNumberJson(v.z);
    return out;
}

namespace {

struct ElementsWriter {
    engine::Json& out;
    template <class F>
    void operator()(std::string_view key, const F& field) {
        if constexpr (std::is_same_v<F, std::string>) {
            out[std::string(key)] = field;
        } else if constexpr (std::is_same_v<F, engine::DoubleVector3>) {
            out[std::string(key)] = OrbitVectorJson(field);
        } else {
            static_assert(std::is_same_v<F, double>, "orbital elements hold names, numbers and vectors");
            out[std::string(key)] = OrbitNumberJson(field);
        }
    }
};

}  // namespace

engine::Json ElementsJson(const OrbitalElements& elements) {
    engine::Json out = engine::Json::object();
    ElementsWriter writer{out};
    OrbitalElements listed = elements;  // Fields() also serves reading, so it wants a record it may change
    listed.Fields(writer);
    return out;
}

}  // namespace orvanta
