#pragma once
// The game's GLSL programs, carried inside the binary (assets/shaders/*.glsl, embedded at build
// time). Each file holds both stages, between "#ifdef VERTEX" and "#ifdef FRAGMENT", written in
// GLSL 3.30 core that a GLES 3 build shares: the version line is added when a program is built.
// Lines starting with "//!" describe the program to the engine:
//   //! blend opaque | alpha | additive | premultiplied   how it mixes with what is behind it
//                                        (premultiplied: colour + behind x (1 - alpha), for light
//                                        that both adds and dims, such as air in front of the ground)
//   //! queue N                              drawing order (2000 opaque, 3000 transparent)
//   //! cull back | off                      which faces are skipped
//   //! property NAME float V                a named value and its default
//   //! property NAME color R G B A          (also "vector X Y Z W")
//   //! property NAME texture white          a texture, white when none is given
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Vector4.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class ShaderDialect { Desktop330, Gles300 };

struct ShaderProperty {
    enum class Type { Float, Vector, Texture };
    std::string name;
    Type type = Type::Float;
    Vector4 value;  // x holds a float's default; a texture's default is white
};

struct ShaderInfo {
    std::string name;
    std::string body;  // the file without a version line
    // "//! program NAME": the GLSL and properties of another program, drawn with this one's states.
    std::string program;
    // "//! define NAME": defined for both stages, so one program can serve several shaders.
    std::vector<std::string> defines;
    BlendMode blend = BlendMode::Opaque;
    int queue = 2000;
    bool cullBack = true;
    std::vector<ShaderProperty> properties;

    const ShaderProperty* FindProperty(std::string_view property) const;
    bool transparent() const { return blend != BlendMode::Opaque; }
    // The complete source of one stage for the dialect ("VERTEX" or "FRAGMENT").
    std::string StageSource(std::string_view stage, ShaderDialect dialect) const;
};

class ShaderLibrary {
public:
    // The program of that name (the file name without ".glsl"), or null.
    static const ShaderInfo* Find(std::string_view name);
    // The program of that name, else "Lit" (an unknown name is logged once).
    static const ShaderInfo& FindOrDefault(std::string_view name);
    static std::span<const ShaderInfo> All();
    // Reads the "//!" lines of a shader file; unknown or malformed lines are logged and skipped.
    static ShaderInfo Parse(std::string_view name, std::string_view text);
};

namespace detail {
struct EmbeddedShaderFile {
    const char* name;
    const char* text;
};
extern const EmbeddedShaderFile kEmbeddedShaderFiles[];
extern const int kEmbeddedShaderFileCount;
}  // namespace detail

}  // namespace engine
