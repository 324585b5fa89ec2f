// Wobble framework — tests of the animation-controller helpers.
#include "framework/extensions/AnimatorExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTypes.h"

namespace {

using tz::vesk::framework::extensions::AnimatorExtensions;

TEST(AnimatorExtensions, ResetAllTriggersResetsTriggersOnly) {
    engine::RegisterRenderTypes();
    engine::Engine engine;
    auto* animator = engine.CreateObject("Hammer").AddComponent<engine::Animator>();
    animator->AddParameter("Change", engine::AnimatorParameterKind::Trigger);
    animator->AddParameter("Open", engine::AnimatorParameterKind::Bool);
    animator->AddParameter("Hit", engine::AnimatorParameterKind::Trigger);
    animator->AddParameter("Speed", engine::AnimatorParameterKind::Float);
    animator->SetTrigger("Change");
    animator->SetTrigger("Hit");
    animator->SetBool("Open", true);
    animator->SetFloat("Speed", 2.5f);

    AnimatorExtensions::ResetAllTriggers(*animator);
    EXPECT_FALSE(animator->IsTriggerSet("Change"));
    EXPECT_FALSE(animator->IsTriggerSet("Hit"));
    EXPECT_TRUE(animator->GetBool("Open"));
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
}

}  // namespace
