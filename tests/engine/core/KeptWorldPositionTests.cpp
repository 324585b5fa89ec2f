/*
 * Checks that KeptWorldPosition::Set gives a transform the same local position, bit for bit, as
 * working it out afresh through its parent's inverse. One KeptWorldPosition carries its state from
 * call to call while the tests move, turn, scale and reparent the transforms around the label.
 * After each change the expected value is computed first and then compared with what Set wrote. A
 * last test makes the chain of ancestors longer than the class keeps.
 */
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/KeptWorldPosition.h"

namespace engine {
namespace {

/// A label two levels below a root, every level turned, scaled and placed so that the inverse
/// through the chain rounds: a stale kept position shows in the bits.
class KeptWorldPositionTest : public ::testing::Test {
public:
    KeptWorldPositionTest() {
        root.SetLocalPosition({3.1f, -0.7f, 12.9f});
        root.SetLocalEulerAngles({0.0f, 33.0f, 0.0f});
        root.SetLocalScale({1.3f, 1.3f, 1.3f});
        parent.SetLocalPosition({0.45f, 1.1f, -2.2f});
        parent.SetLocalEulerAngles({7.0f, -15.0f, 2.0f});
        parent.SetLocalScale({0.9f, 1.7f, 0.6f});
    }

    /// What Transform::SetPosition would write.
    glm::vec3 Expected(const glm::vec3& world) const {
        // A transform without a parent has its local space equal to world space, so the position
        // is expected unchanged.
        const Transform* above = label.Parent();
        return above ? above->InverseTransformPoint(world) : world;
    }

    static bool SameBits(const glm::vec3& a, const glm::vec3& b) {
        // Compares the raw bytes with no tolerance: a difference in the last bit of one float
        // fails, and so would 0.0 against -0.0.
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    Engine engine;
    // Members are initialised in the order they are declared, so the engine has to come before
    // these references, and each parent before its child.
    Transform& root = engine.CreateObject("Root").GetTransform();
    Transform& parent = engine.CreateObject("Parent", &root).GetTransform();
    Transform& label = engine.CreateObject("Label", &parent).GetTransform();
    Transform& elsewhere = engine.CreateObject("Elsewhere").GetTransform();
    KeptWorldPosition kept;
};

TEST_F(KeptWorldPositionTest, SetsWhatSetPositionWouldAfterEveryChangeOfTheChain) {
    const glm::vec3 world{1.25f, 4.5f, 9.75f};
    struct Case {
        const char* name;
        std::function<void(KeptWorldPositionTest&)> change;
        glm::vec3 world;
    };
    // The changes add up, since nothing is reset between cases. The order matters: "the label back
    // under its parent" undoes the two reparentings before it, and "the parent at the top" needs
    // the label to be there again.
    const Case cases[] = {
        {"nothing changed", [](KeptWorldPositionTest&) {}, world},
        {"another world position", [](KeptWorldPositionTest&) {}, {1.25f, 4.5f, 9.5f}},
        {"the parent moved",
         [](KeptWorldPositionTest& t) {
             t.parent.SetLocalPosition({0.5f, 1.1f, -2.2f});
         },
         world},
        {"the root turned",
         [](KeptWorldPositionTest& t) {
             t.root.SetLocalEulerAngles({0.0f, 34.0f, 0.0f});
         },
         world},
        {"the root scaled",
         [](KeptWorldPositionTest& t) {
             t.root.SetLocalScale({1.3f, 1.4f, 1.3f});
         },
         world},
        {"the label moved by another",
         [](KeptWorldPositionTest& t) {
             // The world position and the ancestors are the same as before, so a Set that skipped
             // its write on that ground would leave the label at zero.
             t.label.SetLocalPosition({0.0f, 0.0f, 0.0f});
         },
         world},
        {"the label under another parent",
         [](KeptWorldPositionTest& t) { t.label.SetParent(&t.elsewhere, false); }, world},
        {"the label at the top",
         [](KeptWorldPositionTest& t) { t.label.SetParent(nullptr, false); }, world},
        {"the label back under its parent",
         [](KeptWorldPositionTest& t) { t.label.SetParent(&t.parent, false); }, world},
        {"the parent at the top",
         [](KeptWorldPositionTest& t) { t.parent.SetParent(nullptr, false); }, world},
    };
    kept.Set(label, world);
    ASSERT_TRUE(SameBits(label.LocalPosition(), Expected(world)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        const glm::vec3 expected = Expected(c.world);
        // Cleared after the change, because the change may itself mark the label; a mark found
        // afterwards can then come only from Set.
        label.ClearChanged();
        kept.Set(label, c.world);
        EXPECT_TRUE(SameBits(label.LocalPosition(), expected));
        EXPECT_TRUE(label.HasChanged());  // reported as a move, as a set to the same value is
        // And again with nothing changed, which is where the kept value is used.
        label.ClearChanged();
        kept.Set(label, c.world);
        EXPECT_TRUE(SameBits(label.LocalPosition(), expected));
        EXPECT_TRUE(label.HasChanged());
    }
}

TEST_F(KeptWorldPositionTest, AChainDeeperThanItKeepsIsWorkedOutEveryTime) {
    Transform* top = &parent;
    // The first round takes Parent away from Root. When the loop ends, the label's ancestors are
    // Parent and MAX_ANCESTORS new objects, one more than the limit.
    for (std::size_t i = 0; i < KeptWorldPosition::MAX_ANCESTORS; ++i) {
        Transform& above = engine.CreateObject("Above").GetTransform();
        above.SetLocalPosition({0.1f * static_cast<float>(i + 1), 0.3f, -0.2f});
        top->SetParent(&above, false);
        top = &above;
    }
    const glm::vec3 world{-2.5f, 0.75f, 6.125f};
    kept.Set(label, world);
    // Only the topmost ancestor moves between two Sets of the same world position, so a value
    // reused from the first call would show as a mismatch.
    top->SetLocalPosition({0.7f, 0.3f, -0.2f});  // beyond what a chain it keeps would cover
    kept.Set(label, world);
    EXPECT_TRUE(SameBits(label.LocalPosition(), Expected(world)));
}

}  // namespace
}  // namespace engine
