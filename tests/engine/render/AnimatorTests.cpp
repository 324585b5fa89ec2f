/*
 * Checks the named parameters of an Animator: triggers that are set, counted, reset and consumed,
 * and float and bool values that are read back. Parameters have to be added with a kind before
 * use, and a call that names an unknown one, or one of the wrong kind, changes nothing and logs a
 * warning.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTypes.h"

namespace engine::testing {
namespace {

TEST(Animator, TriggersAreSetResetAndConsumedByName) {
    RegisterRenderTypes();
    Engine engine;
    auto& animator = *engine.CreateObject("Character").AddComponent<Animator>();
    animator.AddParameter("Change", AnimatorParameterKind::Trigger);
    animator.AddParameter("Speed", AnimatorParameterKind::Float);
    animator.AddParameter("Hit", AnimatorParameterKind::Trigger);
    animator.AddParameter("Grounded", AnimatorParameterKind::Bool);

    // Parameters are listed in the order they were added, so the indices below match the calls
    // above.
    const std::vector<AnimatorParameter> parameters = animator.Parameters();
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters[2].name, "Hit");
    EXPECT_EQ(parameters[2].kind, AnimatorParameterKind::Trigger);
    EXPECT_EQ(parameters[1].kind, AnimatorParameterKind::Float);

    animator.SetTrigger("Change");
    // Each set is counted, so a repeat is not lost, yet a single reset clears the trigger whatever
    // its count.
    animator.SetTrigger("Change");
    EXPECT_TRUE(animator.IsTriggerSet("Change"));
    EXPECT_EQ(animator.TriggerCount("Change"), 2);
    EXPECT_FALSE(animator.IsTriggerSet("Hit"));
    animator.ResetTrigger("Change");
    EXPECT_FALSE(animator.IsTriggerSet("Change"));

    animator.SetTrigger("Hit");
    // Consuming reports whether the trigger was set and clears it, so the second call finds
    // nothing.
    EXPECT_TRUE(animator.ConsumeTrigger("Hit"));
    EXPECT_FALSE(animator.ConsumeTrigger("Hit"));

    animator.SetFloat("Speed", 2.5f);
    animator.SetBool("Grounded", true);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(animator.GetBool("Grounded"));
}

TEST(Animator, AnUnknownOrMistypedParameterWarnsAndDoesNothing) {
    RegisterRenderTypes();
    Engine engine;
    auto& animator = *engine.CreateObject("Character").AddComponent<Animator>();
    animator.AddParameter("Speed", AnimatorParameterKind::Float);
    ScopedLogCapture log;
    animator.SetTrigger("Change");
    // Speed exists, but as a float. For a trigger call that is the same as not existing, and the
    // warning has the same wording.
    animator.SetTrigger("Speed");
    EXPECT_FALSE(animator.IsTriggerSet("Speed"));
    EXPECT_EQ(log.Count("Animator: Parameter 'Change' does not exist."), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator: Parameter 'Speed' does not exist."));
}

}  // namespace
}  // namespace engine::testing
