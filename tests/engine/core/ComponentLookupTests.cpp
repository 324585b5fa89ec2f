#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/core/Recorder.h"

namespace engine::testing {
namespace {

// A small hierarchy: lookups by a base type must find derived components, in creation order,
// however often the same questions have been answered before.
class Shape : public Component {};
class Round final : public Shape {};
class Square final : public Shape {};
class Label final : public Component {};
/// Not a component: lookups by an interface go through dynamic_cast.
struct Highlighted {
    virtual ~Highlighted() = default;
};
class Glowing final : public Component, public Highlighted {};

struct ComponentLookupFixture : ::testing::Test {
    ComponentLookupFixture() {
        RegisterType<Shape>("Shape");
        RegisterType<Round>("Round");
        RegisterType<Square>("Square");
        RegisterType<Label>("Label");
        RegisterType<Glowing>("Glowing");
    }
    Engine engine;
};

TEST_F(ComponentLookupFixture, FindsTheFirstComponentThatIsATypeAndKeepsAnsweringRight) {
    SceneObject& object = engine.CreateObject("Props");
    auto* label = object.AddComponent<Label>();
    auto* square = object.AddComponent<Square>();
    auto* round = object.AddComponent<Round>();
    auto* glowing = object.AddComponent<Glowing>();
    // Asked twice: the second round is answered from what the types kept from the first.
    for (int round_ = 0; round_ < 2; ++round_) {
        SCOPED_TRACE(round_);
        EXPECT_EQ(object.GetComponent<Label>(), label);
        EXPECT_EQ(object.GetComponent<Shape>(), square) << "the first Shape, a derived one";
        EXPECT_EQ(object.GetComponent<Round>(), round);
        EXPECT_EQ(object.GetComponent<Component>(), &object.GetTransform());
        EXPECT_EQ(object.GetComponent<Highlighted>(), static_cast<Highlighted*>(glowing));
        EXPECT_EQ(object.GetComponents<Shape>(), (std::vector<Shape*>{square, round}));
        EXPECT_EQ(engine.FindFirstObjectOfType<Round>(), round);
    }
    SceneObject& bare = engine.CreateObject("Bare");
    EXPECT_EQ(bare.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Highlighted>(), nullptr);
}

/// More component types than a type keeps answers for.
template <int N>
class Numbered final : public Component {};

template <int... N>
void RegisterNumbered(std::integer_sequence<int, N...>) {
    (RegisterType<Numbered<N>>("Numbered" + std::to_string(N)), ...);
}

template <int... N>
std::vector<bool> FoundNumbered(const SceneObject& object, std::integer_sequence<int, N...>) {
    return {(object.GetComponent<Numbered<N>>() != nullptr)...};
}

TEST_F(ComponentLookupFixture, AnswersStayRightPastTheNumberOfAnswersATypeKeeps) {
    constexpr auto kTypes = std::make_integer_sequence<int, 40>{};
    RegisterNumbered(kTypes);
    SceneObject& object = engine.CreateObject("Many");
    object.AddComponent<Numbered<3>>();
    object.AddComponent<Numbered<31>>();
    std::vector<bool> expected(40, false);
    expected[3] = expected[31] = true;
    for (int round_ = 0; round_ < 3; ++round_) {
        SCOPED_TRACE(round_);
        EXPECT_EQ(FoundNumbered(object, kTypes), expected);
    }
}

// Answers kept on the strength of the hierarchy revision (which canvases are roots, which scaler
// a canvas has, which elements lie under a canvas) go stale exactly when it moves: for every
// change of parents or components and every destroyed object, and for nothing else a frame does.
TEST_F(ComponentLookupFixture, TheHierarchyRevisionMovesWithParentsComponentsAndDestructionsOnly) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = engine.CreateObject("Child");
    Label* label = child.AddComponent<Label>();
    engine.Tick(0.02f);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    const std::vector<Case> cases{
        {"a frame", [&] { engine.Tick(0.02f); }, false},
        {"a move",
         [&] {
             child.GetTransform().SetPosition({1, 2, 3});
         },
         false},
        {"deactivated", [&] { child.SetActive(false); }, false},
        {"a component disabled", [&] { label->SetEnabled(false); }, false},
        {"re-parented", [&] { child.GetTransform().SetParent(&parent.GetTransform()); }, true},
        {"the same parent again", [&] { child.GetTransform().SetParent(&parent.GetTransform()); },
         false},
        {"a component added", [&] { child.AddComponent<Round>(); }, true},
        {"a component destroyed, at the end of the frame",
         [&] {
             engine.Destroy(*label);
             engine.Tick(0.02f);
         },
         true},
        {"an object destroyed, at the end of the frame",
         [&] {
             engine.Destroy(child);
             engine.Tick(0.02f);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = engine.HierarchyRevision();
        c.change();
        EXPECT_EQ(engine.HierarchyRevision() != before, c.moves);
    }
}

}  // namespace
}  // namespace engine::testing
