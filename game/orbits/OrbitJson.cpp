/*
 * Writes orbit values to a record sink, with each number passing through WriteOrbitNumber so that
 * values JSON cannot hold become strings. A whole record is walked twice through its own Fields(),
 * first to count and then to write.
 */
#include "game/orbits/OrbitJson.h"

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace orvanta {

void WriteOrbitNumber(engine::RecordSink& out, double value) {
    if (std::isnan(value)) {
        out.String("NaN");
    } else if (std::isinf(value)) {
        out.String(value > 0.0 ? "Infinity" : "-Infinity");
    } else {
        out.Double(value);
    }
}

void WriteOrbitVector(engine::RecordSink& out, const engine::DoubleVector3& v) {
    out.BeginObject(3);
    out.Key("x");
    WriteOrbitNumber(out, v.x);
    out.Key("y");
    WriteOrbitNumber(out, v.y);
    out.Key("z");
    WriteOrbitNumber(out, v.z);
    out.EndObject();
}

namespace {

struct ElementsWriter {
    engine::RecordSink& out;
    template <class F>
    void operator()(std::string_view key, const F& field) {
        out.Key(key);
        if constexpr (std::is_same_v<F, std::string>) {
            out.String(field);
        } else if constexpr (std::is_same_v<F, engine::DoubleVector3>) {
            WriteOrbitVector(out, field);
        } else {
            // Stops the build when a field of another type, such as float or int, is added to the
            // record without a branch here.
            static_assert(std::is_same_v<F, double>, "orbital elements hold names, numbers and vectors");
            WriteOrbitNumber(out, field);
        }
    }
};

}  // namespace

void WriteElements(engine::RecordSink& out, const OrbitalElements& elements) {
    OrbitalElements listed = elements;  // Fields() also serves reading, so it wants a record it may change
    // BeginObject wants the number of keys before the first one is written; counting through the
    // same Fields() keeps the two in step when a field is added.
    engine::record_detail::FieldCounter counter;
    listed.Fields(counter);
    out.BeginObject(counter.count);
    ElementsWriter writer{out};
    listed.Fields(writer);
    out.EndObject();
}

}  // namespace orvanta
