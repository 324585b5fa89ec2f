// Get-or-add and remove of components by class.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/utility/GetOrAddComponentUtility.h"

namespace tz::vesk::framework::utility::testing {
namespace {

class Marker final : public engine::Component {};

TEST(GetOrAddComponentUtility, ReturnsTheExistingOneOrAddsOne) {
    engine::RegisterType<Marker>("Marker");
    engine::Engine engine;
    engine::SceneObject& object = engine.CreateObject("O");

    Marker* added = GetOrAddComponentUtility::GetOrAddComponent<Marker>(object);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(GetOrAddComponentUtility::GetOrAddComponent<Marker>(object), added);
    EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);

    GetOrAddComponentUtility::RemoveComponent<Marker>(object);
    // Removal lands at the end of the frame; one being removed does not count as present.
    Marker* replacement = GetOrAddComponentUtility::GetOrAddComponent<Marker>(object);
    EXPECT_NE(replacement, added);
    engine.Tick(0.02f);
    EXPECT_EQ(object.GetComponents<Marker>(), (std::vector<Marker*>{replacement}));

    engine::SceneObject& bare = engine.CreateObject("Bare");
    GetOrAddComponentUtility::RemoveComponent<Marker>(bare);  // none: nothing happens
    engine.Tick(0.02f);
    EXPECT_EQ(bare.Components().size(), 1u);
}

}  // namespace
}  // namespace tz::vesk::framework::utility::testing
