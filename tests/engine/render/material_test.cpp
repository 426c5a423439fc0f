// Materials with named values, shared and own copies on renderers and mesh filters, gradients,
// and the shaders carried in the binary.
#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderLibrary.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// Checks the path from shader text to drawn surface: the library parses settings and properties
// out of each source, materials add named values on top of the shader's defaults, and renderers
// share materials or take their own copies. A lookup goes to the material's own value first and
// then to what the shader declares. Renderers and mesh filters both copy on first request, so
// asking for an own material or mesh changes what the shared getter returns afterwards. Gradients
// are tested on their own at the end.
TEST(ShaderLibraryTest, TheGameShadersAreCarriedInTheBinaryWithTheirSettings) {
    struct Case {
        const char* name;
        BlendMode blend;
        int queue;
    };
    const Case cases[] = {{"Lit", BlendMode::Opaque, 2000},      {"Unlit", BlendMode::Opaque, 2000},
                          {"VertexColor", BlendMode::Opaque, 2000}, {"Transparent", BlendMode::Alpha, 3000},
                          {"Additive", BlendMode::Additive, 3000}, {"Overlay", BlendMode::Alpha, 4000},
                          {"Atmosphere", BlendMode::Premultiplied, 2900}, {"Sea", BlendMode::Opaque, 2000},
                          {"LensFlare", BlendMode::Additive, 4000}};
    for (const Case& c : cases) {
        const ShaderInfo* s = ShaderLibrary::Find(c.name);
        // A missing shader ends the test here, because the lines below read through the pointer.
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->blend, c.blend) << c.name;
        EXPECT_EQ(s->queue, c.queue) << c.name;
        // Both stages live in one body and are picked by a define, so each shader needs both
        // blocks.
        EXPECT_NE(s->body.find("#ifdef VERTEX"), std::string::npos);
        EXPECT_NE(s->body.find("#ifdef FRAGMENT"), std::string::npos);
    }
}

TEST(ShaderLibraryTest, ShadersThatBorrowAProgramKeepTheirOwnStatesDefinesAndProperties) {
    const ShaderInfo& unlit = *ShaderLibrary::Find("Unlit");
    const ShaderInfo& additive = *ShaderLibrary::Find("Additive");
    // The two share the same program text, so what sets them apart must come from the define added
    // in StageSource and from their own settings.
    EXPECT_EQ(additive.body, unlit.body);
    EXPECT_TRUE(additive.FindProperty("_Color") && additive.FindProperty("_MainTex") && additive.FindProperty("_Intensity"));
    EXPECT_EQ(unlit.FindProperty("_Intensity"), nullptr);
    // The newline in the search makes sure the define stands alone with no value. The search in
    // Unlit leaves it out, so any define starting with that name would fail.
    EXPECT_NE(additive.StageSource("FRAGMENT", ShaderDialect::Desktop330).find("#define ADDITIVE\n"), std::string::npos);
    EXPECT_EQ(unlit.StageSource("FRAGMENT", ShaderDialect::Desktop330).find("#define ADDITIVE"), std::string::npos);
    EXPECT_FALSE(ShaderLibrary::Find("Transparent")->cullBack);
    EXPECT_TRUE(unlit.cullBack);
}

TEST(ShaderLibraryTest, ProgramsGetTheVersionLineOfTheirDialect) {
    const ShaderInfo& lit = *ShaderLibrary::Find("Lit");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // GLSL wants the version line before any other code.
    EXPECT_EQ(lit.StageSource("VERTEX", ShaderDialect::Desktop330).rfind("#version 330 core\n#define VERTEX\n", 0), 0u);
    const std::string es = lit.StageSource("FRAGMENT", ShaderDialect::Gles300);
    // GLSL ES gives fragment shaders no default precision for floats, so the line must stand
    // before the shader's first float.
    EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
    EXPECT_NE(es.find("#define FRAGMENT\n"), std::string::npos);
    // No file carries its own version line: one source serves both dialects.
    for (const ShaderInfo& s : ShaderLibrary::All()) EXPECT_EQ(s.body.find("#version"), std::string::npos) << s.name;
}

TEST(ShaderLibraryTest, DescriptionLinesAreReadAndBrokenOnesReported) {
    // The capture has to exist before Parse runs, or the two reports would be missed.
    test::LogCapture log;
    const ShaderInfo s = ShaderLibrary::Parse("Glow", "//! blend additive\n//! property _Intensity float 2.5\n"
                                                      "//! property _Tint color 1 0.5 0 1\n//! property _Bad vector 1\n"
                                                      "//! shimmer on\nvoid main() {}\n");
    EXPECT_EQ(s.blend, BlendMode::Additive);
    // The text sets no queue, so it follows from the blend mode: additive goes to 3000, with the
    // transparent shaders.
    EXPECT_EQ(s.queue, 3000);
    ASSERT_EQ(s.properties.size(), 2u);
    // Property values are stored as a Vector4, with a float in x.
    EXPECT_EQ(s.FindProperty("_Intensity")->value.x, 2.5f);
    EXPECT_TRUE(s.FindProperty("_Tint")->value == Vector4(1, 0.5f, 0, 1));
    EXPECT_TRUE(log.contains("Glow.glsl:4"));
    EXPECT_TRUE(log.contains("Glow.glsl:5"));
    // Light that adds and dims at once (air in front of the ground) draws after the opaque.
    const ShaderInfo air = ShaderLibrary::Parse("Air", "//! blend premultiplied\nvoid main() {}\n");
    EXPECT_EQ(air.blend, BlendMode::Premultiplied);
    EXPECT_EQ(air.queue, 3000);
    EXPECT_TRUE(air.transparent());
}

TEST(MaterialTest, NamedValuesReadBackAndFallBackToTheShaderDefaults) {
    Material m("Additive");
    EXPECT_EQ(m.GetFloat("_Intensity"), 1.0f);  // the shader's default
    // A name known to neither the material nor its shader reads as 0, and asking for it does not
    // create it, as the next check shows.
    EXPECT_EQ(m.GetFloat("_FlameLength"), 0.0f);
    EXPECT_FALSE(m.HasProperty("_FlameLength"));
    // Values the shader does not declare may still be set, and then count as properties of this
    // material.
    m.SetFloat("_FlameLength", 20.0f);
    m.SetInt("_Mode", 3);
    m.SetVector("_LightDir", Vector4(0, -1, 0, 0));
    m.SetColor("_Color", Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(m.GetFloat("_FlameLength"), 20.0f);
    EXPECT_EQ(m.GetInt("_Mode"), 3);
    EXPECT_TRUE(m.GetVector("_LightDir") == Vector4(0, -1, 0, 0));
    EXPECT_TRUE(m.color() == Color(1, 0.5f, 0.25f, 1));
    EXPECT_TRUE(m.HasProperty("_FlameLength"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));  // declared by the shader
    // A declared texture counts as a property even while no texture is assigned.
    EXPECT_FALSE(m.mainTexture());
    auto t = std::make_shared<Texture2D>(2, 2);
    m.setMainTexture(t);
    EXPECT_EQ(m.mainTexture(), t);
    // The queue is the shader's until the material sets its own, which then wins.
    EXPECT_EQ(m.renderQueue(), 3000);
    m.setRenderQueue(3100);
    EXPECT_EQ(m.renderQueue(), 3100);
}

TEST(MaterialTest, AnUnknownShaderIsReportedOnceAndDrawsLit) {
    test::LogCapture log;
    // Reported names are remembered for the whole process, so each test uses a name of its own; a
    // name already reported elsewhere would not be logged again here.
    Material a("Fancy/Reentry");
    Material b("Fancy/Reentry");
    EXPECT_EQ(a.shaderName(), "Lit");
    EXPECT_EQ(log.count("Shader 'Fancy/Reentry'"), 1);
    // Falling back to Lit is not final: a later valid shader replaces it and brings its own queue.
    a.setShader("Transparent");
    EXPECT_EQ(a.renderQueue(), 3000);
}

TEST(MaterialTest, AnUnknownShaderIsReportedAgainAfterAFreshStartOfTheProcessState) {
    test::LogCapture log;
    Material first("Fancy/Plasma");
    // The reset makes the library forget which names it reported. Without it the second material
    // would stay silent and the count would be 1.
    ProcessState::ResetAll();
    Material again("Fancy/Plasma");
    EXPECT_EQ(log.count("Shader 'Fancy/Plasma'"), 2);
}

TEST(MaterialTest, ACopyChangesIndependently) {
    auto shared = Material::Create("Lit", Color::red());
    shared->SetFloat("_Intensity", 1.0f);
    Material copy(*shared);
    copy.SetFloat("_Intensity", 5.0f);
    copy.setColor(Color::blue());
    EXPECT_EQ(shared->GetFloat("_Intensity"), 1.0f);
    EXPECT_TRUE(shared->color() == Color::red());
    Material other("Unlit");
    // Only the values are taken over; the target keeps its own shader.
    other.CopyPropertiesFromMaterial(copy);
    EXPECT_EQ(other.shaderName(), "Unlit");
    EXPECT_EQ(other.GetFloat("_Intensity"), 5.0f);
}

class RendererMaterialTest : public ::testing::Test {
protected:
    World world;
    std::shared_ptr<Material> paint = Material::Create("Lit", Color::white());
    // Builds a cube whose renderer holds the fixture's paint itself, not a copy, so all parts made
    // here share one material.
    MeshRenderer& AddPart(const char* name) {
        GameObject& o = world.CreateGameObject(name);
        o.AddComponent<MeshFilter>(MeshBuilders::Cube());
        return o.AddComponent<MeshRenderer>(paint);
    }
};

TEST_F(RendererMaterialTest, OwnCopiesChangeOneRendererAndSharedChangesReachTheOthers) {
    MeshRenderer& tank = AddPart("Tank");
    MeshRenderer& engine = AddPart("Engine");
    // The first call to material() makes the copy, while paint is still white. Calling it just to
    // read a value would also cut the renderer off from later changes to paint.
    engine.material().SetFloat("_Intensity", 7.0f);  // the nozzle's own glow
    paint->setColor(Color::green());
    EXPECT_TRUE(tank.sharedMaterial()->color() == Color::green());
    EXPECT_TRUE(engine.material().color() == Color::white());  // copied before the change
    EXPECT_EQ(paint->GetFloat("_Intensity"), 0.0f);
    EXPECT_EQ(&engine.material(), &engine.material());       // one copy, made once
    // Once the copy exists, sharedMaterial() returns it in place of paint.
    EXPECT_NE(engine.sharedMaterial(), paint);
    // Giving a shared material again drops the own copy.
    engine.setSharedMaterial(paint);
    // Checked before material() is called again, since that call makes a new copy and replaces
    // paint once more.
    EXPECT_EQ(engine.sharedMaterial(), paint);
    EXPECT_NE(&engine.material(), paint.get());
}

TEST_F(RendererMaterialTest, SubmeshesWithoutAMaterialAreNotDrawnAndNoMaterialDrawsPlainWhite) {
    MeshRenderer& r = AddPart("Fairing");
    r.setSharedMaterials({paint, nullptr});
    // Slot 0 has a material, slot 1 is present but empty and gets the default, and slot 2 lies
    // past the end and gives null, so that submesh is not drawn.
    EXPECT_EQ(r.MaterialFor(0), paint.get());
    EXPECT_TRUE(r.MaterialFor(1));  // an empty slot draws with the default
    EXPECT_FALSE(r.MaterialFor(2));
    // An empty list is a case of its own: index 0 is past the end here too, yet it gets the
    // default material.
    r.setSharedMaterials({});
    ASSERT_TRUE(r.MaterialFor(0));
    EXPECT_EQ(r.MaterialFor(0)->shaderName(), "Lit");
    EXPECT_TRUE(r.MaterialFor(0)->color() == Color::white());
    // Handing out the default adds no slot to the list.
    EXPECT_EQ(r.materials().size(), 0u);
}

TEST_F(RendererMaterialTest, AMeshFiltersOwnMeshLeavesTheSharedMeshAlone) {
    auto cube = MeshBuilders::Cube();
    GameObject& a = world.CreateGameObject("A");
    MeshFilter& fa = a.AddComponent<MeshFilter>(cube);
    GameObject& b = world.CreateGameObject("B");
    MeshFilter& fb = b.AddComponent<MeshFilter>(cube);
    // mesh() gives this filter a copy of its own before the change, so emptying it leaves the cube
    // with its 24 vertices, four for each of six faces.
    fa.mesh().setVertices({});  // resized in place, as a resizable tank does
    EXPECT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(fb.sharedMesh(), cube);
    EXPECT_EQ(fa.sharedMesh()->vertexCount(), 0);
    // A renderer built outside any object, with no material given, starts with an empty list.
    EXPECT_TRUE(MeshRenderer().sharedMaterials().empty());
}

TEST_F(RendererMaterialTest, BoundsFollowTheObject) {
    MeshRenderer& r = AddPart("Box");
    r.transform().setPosition({5, 0, 0});
    r.transform().setLocalScale({2, 1, 1});
    r.transform().setEulerAngles({0, 90, 0});
    EXPECT_TRUE(r.bounds().center == Vector3(5, 0, 0));
    // The scale makes the unit cube 2 long in x, and the quarter turn about y swaps x and z, so
    // the length ends up along z.
    EXPECT_TRUE(r.bounds().size() == Vector3(1, 1, 2));
}

TEST(GradientTest, ColoursAndAlphasBlendBetweenTheirKeys) {
    Gradient g;
    // Green at 0.5 is given last on purpose, because keys need not come in order. Colour and alpha
    // have separate keys and are blended separately.
    g.SetKeys({{Color::red(), 0.0f}, {Color::blue(), 1.0f}, {Color::green(), 0.5f}}, {{1.0f, 0.2f}, {0.0f, 0.8f}});
    struct Case {
        float t;
        Color expected;
    };
    const Case cases[] = {
        {-1.0f, {1, 0, 0, 1}}, {0.0f, {1, 0, 0, 1}},       {0.25f, {0.5f, 0.5f, 0, 0.916667f}},
        {0.5f, {0, 1, 0, 0.5f}}, {0.9f, {0, 0.2f, 0.8f, 0}}, {2.0f, {0, 0, 1, 0}},
    };
    // At 0.25 the colour is half way from red to green, while alpha is 0.05/0.6 of the way from 1
    // to 0, so 0.916667. At 0.9 the colour is 0.4/0.5 = 0.8 of the way from green to blue, and
    // alpha is past its last key. Times outside the keys take the nearest end.
    for (const Case& c : cases) {
        const Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.t;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.t;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.t;
    }
    // A gradient without keys, whether new or given empty lists, is plain white.
    EXPECT_TRUE(Gradient().Evaluate(0.3f) == Color::white());
    Gradient empty;
    empty.SetKeys({}, {});
    EXPECT_TRUE(empty.Evaluate(0.5f) == Color::white());
}

}  // namespace
}  // namespace engine
