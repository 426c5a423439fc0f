/*
 * Turns the embedded shader texts into descriptions and complete GLSL sources. Library parses the
 * files once, on first use, then gives each shader that names a program that program's body and
 * properties. Find and FindOrDefault look names up in this list, and StageSource assembles the
 * text for one stage. The list does not change once built, so pointers and references into it stay
 * valid.
 */
#include "engine/render/ShaderLibrary.h"

#include <set>
#include <sstream>

#include "engine/core/ProcessState.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Names of unknown shaders already reported; a fresh start of the process reports them again.
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}
const bool processStateTracked = ProcessState::Register([] { Reported().clear(); });

const std::vector<ShaderInfo>& Library() {
    static const std::vector<ShaderInfo> library = [] {
        std::vector<ShaderInfo> out;
        for (int i = 0; i < detail::kEmbeddedShaderFileCount; ++i)
            out.push_back(ShaderLibrary::Parse(detail::kEmbeddedShaderFiles[i].name, detail::kEmbeddedShaderFiles[i].text));
        // A shader that borrows another's program takes its GLSL and properties (its own
        // properties follow, for what its defines add).
        const std::vector<ShaderInfo> parsed = out;
        for (ShaderInfo& info : out) {
            if (info.program.empty()) continue;
            const ShaderInfo* source = nullptr;
            // Only a shader that borrows nothing itself can be a source, so borrowing goes one
            // level deep and cannot loop. If names repeat, the last match wins.
            for (const ShaderInfo& candidate : parsed)
                if (candidate.name == info.program && candidate.program.empty()) source = &candidate;
            if (!source) {
                Log::Warning("assets/shaders/" + info.name + ".glsl: no program '" + info.program +
                             "' to draw with; using its own text");
                continue;
            }
            // Blend mode, queue, culling and defines remain the borrower's own.
            info.body = source->body;
            // The source's properties come first and FindProperty returns the first match, so for
            // a name declared in both the source's entry is found.
            std::vector<ShaderProperty> properties = source->properties;
            properties.insert(properties.end(), info.properties.begin(), info.properties.end());
            info.properties = std::move(properties);
        }
        return out;
    }();
    return library;
}

}  // namespace

const ShaderProperty* ShaderInfo::FindProperty(std::string_view property) const {
    for (const auto& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

std::string ShaderInfo::StageSource(std::string_view stage, ShaderDialect dialect) const {
    // GLSL requires the version directive ahead of other code, so it opens the text.
    std::string source = dialect == ShaderDialect::Desktop330 ? "#version 330 core\n"
                                                              : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // The stage name becomes a macro, which lets one body serve several stages through
    // conditionals.
    source.append("#define ").append(stage).append("\n");
    for (const std::string& define : defines) source.append("#define ").append(define).append("\n");
    // Restarts the line count, so compile messages refer to lines of the shader's own text and not
    // of the assembled source.
    source.append("#line 1\n").append(body);
    return source;
}

const ShaderInfo* ShaderLibrary::Find(std::string_view name) {
    for (const auto& s : Library())
        if (s.name == name) return &s;
    return nullptr;
}

const ShaderInfo& ShaderLibrary::FindOrDefault(std::string_view name) {
    if (const ShaderInfo* s = Find(name)) return *s;
    // insert tells whether the name is new, so a shader requested every frame is reported once.
    if (Reported().insert(std::string(name)).second)
        Log::Warning("Shader '" + std::string(name) + "' is not among the game's shaders; drawing with 'Lit'");
    const ShaderInfo* lit = Find("Lit");
    // Keeps the returned reference valid even when the library holds no "Lit".
    static const ShaderInfo empty;
    return lit ? *lit : empty;
}

std::span<const ShaderInfo> ShaderLibrary::All() { return Library(); }

ShaderInfo ShaderLibrary::Parse(std::string_view name, std::string_view text) {
    ShaderInfo info;
    info.name = std::string(name);
    // Directive lines stay in the body: GLSL reads them as comments, and keeping them preserves
    // the line numbers.
    info.body = std::string(text);
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Searching from position 0 matches only at the start of the line, so an indented marker
        // is passed over.
        if (line.rfind("//!", 0) != 0) continue;
        std::istringstream words(line.substr(3));
        std::string key;
        words >> key;
        bool ok = true;
        if (key == "blend") {
            std::string mode;
            words >> mode;
            if (mode == "opaque") info.blend = BlendMode::Opaque;
            else if (mode == "alpha") info.blend = BlendMode::Alpha;
            else if (mode == "additive") info.blend = BlendMode::Additive;
            else if (mode == "premultiplied") info.blend = BlendMode::Premultiplied;
            else ok = false;
            // A blended shader still at queue 2000 moves to 3000, while another value set earlier,
            // such as 2500, is kept. A queue line after the blend line overrides this, so an
            // explicit 2000 has to come after it.
            if (ok && info.blend != BlendMode::Opaque && info.queue == 2000) info.queue = 3000;
        } else if (key == "queue") {
            ok = static_cast<bool>(words >> info.queue);
        } else if (key == "cull") {
            std::string mode;
            words >> mode;
            ok = mode == "back" || mode == "off";
            info.cullBack = mode == "back";
        } else if (key == "program") {
            ok = static_cast<bool>(words >> info.program);
        } else if (key == "define") {
            std::string define;
            ok = static_cast<bool>(words >> define);
            if (ok) info.defines.push_back(define);
        } else if (key == "property") {
            ShaderProperty p;
            std::string type;
            words >> p.name >> type;
            if (type == "float") {
                p.type = ShaderProperty::Type::Float;
                ok = static_cast<bool>(words >> p.value.x);
            } else if (type == "color" || type == "vector") {
                // Colours and vectors share one type and need four numbers; with three the read
                // fails and the property is left out.
                p.type = ShaderProperty::Type::Vector;
                ok = static_cast<bool>(words >> p.value.x >> p.value.y >> p.value.z >> p.value.w);
            } else if (type == "texture") {
                p.type = ShaderProperty::Type::Texture;
            } else {
                ok = false;
            }
            ok = ok && !p.name.empty();
            if (ok) info.properties.push_back(std::move(p));
        } else {
            // A bare marker also ends up here, since its key is empty.
            ok = false;
        }
        if (!ok)
            Log::Warning("assets/shaders/" + info.name + ".glsl:" + std::to_string(number) + ": cannot read '" + line +
                         "'; line ignored");
    }
    return info;
}

}  // namespace engine
