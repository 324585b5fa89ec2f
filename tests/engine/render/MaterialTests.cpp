/*
 * Checks materials, the library that shares them by name, and the bounds of the renderers that
 * draw them. Renderers that name the same material share one object from the library until one
 * asks for its own, which makes a private instance that belongs to that renderer. The library is
 * one object for the whole process, so the fixture empties it around each test. The last test
 * follows local boxes through position, scale and rotation into world space.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::testing {
namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Reaches a registered field by name, much as loaded data would. The address carries no type, so T
// has to be exactly the type of the field.
template <class T>
T& FieldOf(Component& component, std::string_view name) {
    const FieldInfo* field = component.Type().FindField(name);
    EXPECT_NE(field, nullptr) << name;
    return *static_cast<T*>(field->address(component));
}

class MaterialTest : public ::testing::Test {
protected:
    // The library outlives each test's engine, so colours set in one test would otherwise show up
    // in the next.
    void SetUp() override {
        RegisterRenderTypes();
        MaterialLibrary::Instance().Clear();
    }
    void TearDown() override { MaterialLibrary::Instance().Clear(); }

    MeshRenderer& MakeRenderer(const std::string& material) {
        auto& renderer = *engine.CreateObject("Mesh").AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(0, material);
        return renderer;
    }

    Engine engine;
};

TEST_F(MaterialTest, NamedColourPropertiesAreSetReadAndReportedMissing) {
    Material material("Enemy");
    EXPECT_TRUE(material.HasProperty("_Color"));
    EXPECT_EQ(material.GetColor(), Color::White());
    EXPECT_FALSE(material.HasProperty("Color_7302818"));

    material.SetColor("Color_7302818", kRed);
    // Without a name the colour goes to _Color, and the named property set above stays red.
    material.SetColor(kBlue);
    EXPECT_TRUE(material.HasProperty("Color_7302818"));
    EXPECT_EQ(material.GetColor("Color_7302818"), kRed);
    EXPECT_EQ(material.GetColor("_Color"), kBlue);

    ScopedLogCapture log;
    // Reading a missing property gives white and a warning that names both the material and the
    // property.
    EXPECT_EQ(material.GetColor("Nope"), Color::White());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Material 'Enemy' has no property 'Nope'"));
}

TEST_F(MaterialTest, AnInstanceChangesOneRendererAndTheSharedMaterialChangesTheRest) {
    MaterialLibrary::Instance().Define("Enemy", kGreen);
    MeshRenderer& a = MakeRenderer("Enemy");
    MeshRenderer& b = MakeRenderer("Enemy");
    ASSERT_EQ(a.GetSharedMaterial(), b.GetSharedMaterial());

    // The first call copies the shared material for this renderer. From then on GetSharedMaterial
    // on the same renderer returns the copy too, as that is what it draws.
    Material* instance = a.GetMaterial();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsInstance());
    EXPECT_EQ(instance->Name(), "Enemy (Instance)");
    EXPECT_EQ(a.GetMaterial(), instance) << "the instance is made once";
    instance->SetColor(kRed);
    EXPECT_EQ(a.GetSharedMaterial()->GetColor(), kRed) << "what a draws is its instance";
    EXPECT_EQ(b.GetSharedMaterial()->GetColor(), kGreen);

    // A change in the library reaches renderers that still share the material, but not one that
    // already has its instance.
    MaterialLibrary::Instance().Get("Enemy").SetColor(kBlue);
    EXPECT_EQ(b.GetSharedMaterial()->GetColor(), kBlue);
    EXPECT_EQ(a.GetSharedMaterial()->GetColor(), kRed);

    // Only slot 0 was filled, and asking for a slot beyond the list gives null.
    EXPECT_EQ(a.GetMaterial(3), nullptr);
}

TEST_F(MaterialTest, ColourOverridesInDataMakeAnInstanceFromTheStart) {
    MaterialLibrary::Instance().Define("Enemy", kGreen);
    auto& renderer = *engine.CreateObject("Mesh").AddComponent<MeshRenderer>();
    FieldOf<std::vector<std::string>>(renderer, "_materials") = {"Enemy", "Outline"};
    // The names and the colours are parallel lists: Color_7302818 takes the red and _Color the
    // blue.
    FieldOf<std::vector<std::string>>(renderer, "_colorProperties") = {"Color_7302818", "_Color"};
    FieldOf<std::vector<Color>>(renderer, "_colorValues") = {kRed, kBlue};

    ASSERT_EQ(renderer.MaterialCount(), 2u);
    const Material* drawn = renderer.GetSharedMaterial(0);
    // The overrides apply to slot 0 and need a private instance there, or they would recolour
    // everything that uses Enemy. Slot 1 has none and stays shared.
    EXPECT_TRUE(drawn->IsInstance());
    EXPECT_EQ(drawn->GetColor("Color_7302818"), kRed);
    EXPECT_EQ(drawn->GetColor(), kBlue);
    EXPECT_EQ(MaterialLibrary::Instance().Get("Enemy").GetColor(), kGreen);
    EXPECT_FALSE(renderer.GetSharedMaterial(1)->IsInstance());
}

TEST_F(MaterialTest, AnInstanceGoesAwayWithItsRendererAndACloneGetsItsOwn) {
    MeshRenderer& original = MakeRenderer("Jelly");
    original.GetMaterial()->SetColor(kRed);
    SceneObject& copy = engine.Instantiate(original.Owner());
    auto* cloned = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned->GetMaterial(), original.GetMaterial());
    // The clone keeps the library name, not the name of the instance, so it can look up the shared
    // material and make its own copy.
    EXPECT_EQ(cloned->MaterialNames(), (std::vector<std::string>{"Jelly"}));

    // The reference does not keep the material alive; it turns false once its target is destroyed.
    Ref<Material> instance(original.GetMaterial());
    engine.Destroy(original.Owner());
    engine.Tick(0.02f);
    EXPECT_FALSE(instance) << "a tween holding the instance must see it gone";
}

TEST_F(MaterialTest, ClearingTheLibraryLeavesRenderersWithAFreshMaterial) {
    // The renderer refers to its material by name, so after the library is cleared the next lookup
    // makes Track anew. The red went with the old object, hence the default white.
    MeshRenderer& renderer = MakeRenderer("Track");
    MaterialLibrary::Instance().Get("Track").SetColor(kRed);
    MaterialLibrary::Instance().Clear();
    const Material* drawn = renderer.GetSharedMaterial();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Name(), "Track");
    EXPECT_EQ(drawn->GetColor(), Color::White());
}

TEST_F(MaterialTest, WorldBoundsCarryTheLocalBoxThroughTheTransform) {
    auto& mesh = *engine.CreateObject("Capsule").AddComponent<MeshRenderer>();
    mesh.SetMesh(MeshKind::Capsule);
    Transform& t = mesh.GetTransform();
    t.SetPosition({1.0f, 2.0f, 3.0f});
    t.SetLocalScale({2.0f, 2.0f, 2.0f});
    // The capsule's local box is 1 × 2 × 1. Doubled it is 2 × 4 × 2, and around a centre at y = 2
    // its top is at 4.
    Bounds bounds = mesh.WorldBounds();
    EXPECT_EQ(bounds.center, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(bounds.size, glm::vec3(2.0f, 4.0f, 2.0f));
    EXPECT_FLOAT_EQ(bounds.Max().y, 4.0f) << "the top an enemy's label sits on";

    // A quarter turn about z lays the capsule on its side, so the x and y extents swap.
    t.SetEulerAngles({0.0f, 0.0f, 90.0f});
    bounds = mesh.WorldBounds();
    EXPECT_NEAR(bounds.size.x, 4.0f, 1e-4f);
    EXPECT_NEAR(bounds.size.y, 2.0f, 1e-4f);

    // This box is not centred on the origin, so its centre has to be carried along as well: 2 for
    // the position, 0.5 for the centre and 0.5 for half the height put the top at 3.
    mesh.SetNamedMesh("JellyBody", {{0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    t.SetEulerAngles({0.0f, 0.0f, 0.0f});
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(mesh.WorldBounds().Max().y, 3.0f);

    auto& sprite = *engine.CreateObject("Plate").AddComponent<SpriteRenderer>();
    sprite.SetSize({2.0f, 0.5f});
    // A sprite is flat, so its depth is zero.
    EXPECT_EQ(sprite.WorldBounds().size, glm::vec3(2.0f, 0.5f, 0.0f));
}

}  // namespace
}  // namespace engine::testing
