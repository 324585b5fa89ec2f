/*
 * Checks how the render system passes frames to its back end, which components a render list
 * collects, and how render types appear in the type registry. The first test ticks an engine with
 * a counting back end. The second gathers straight from the scene without a tick, and the third
 * looks types up by name, so neither needs a render system.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/WorldText.h"

namespace engine::testing {
namespace {

TEST(RenderSystem, HandsEveryFrameToItsBackEndOnce) {
    Engine engine;
    auto& system =
        engine.AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>()));
    for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
    // The cast holds because a NullRenderBackend was handed over above. The system owns it, so the
    // counters have to be read before SetBackend replaces it and leaves this reference invalid.
    const auto& backend = static_cast<const NullRenderBackend&>(*system.Backend());
    EXPECT_EQ(backend.FramesBegun(), 3);
    EXPECT_EQ(backend.FramesDrawn(), 3);
    EXPECT_EQ(backend.FramesEnded(), 3);

    system.SetBackend(nullptr);
    engine.Tick(0.02f);  // no back end: nothing to call, nothing to crash
}

TEST(RenderSystem, TheRenderListHoldsWhatIsEnabledOnActiveObjects) {
    RegisterRenderTypes();
    Engine engine;
    auto& shown = *engine.CreateObject("Shown").AddComponent<MeshRenderer>();
    // Disabled on an active object, whereas the next renderer is enabled on an inactive one.
    // Either condition alone must keep a renderer out of the list.
    auto& disabled = *engine.CreateObject("Disabled").AddComponent<SkinnedMeshRenderer>();
    disabled.SetEnabled(false);
    SceneObject& hidden = engine.CreateObject("Hidden");
    hidden.AddComponent<MeshRenderer>();
    hidden.SetActive(false);
    auto& label = *engine.CreateObject("Label").AddComponent<WorldText>();
    auto& camera = *engine.CreateObject("Camera").AddComponent<Camera>();
    auto& idle = *engine.CreateObject("Idle").AddComponent<ParticleSystem>();
    // Enabled and active, but stopped and without particles, so the list leaves it out.
    idle.Stop();
    auto& burst = *engine.CreateObject("Burst").AddComponent<ParticleSystem>();
    // Emit adds the particles immediately, so the system has something to draw although no tick
    // has run.
    burst.Emit(3);

    RenderList list;
    list.Gather(engine);
    EXPECT_EQ(list.renderers, (std::vector<Renderer*>{&shown}));
    EXPECT_EQ(list.texts, (std::vector<WorldText*>{&label}));
    EXPECT_EQ(list.cameras, (std::vector<Camera*>{&camera}));
    EXPECT_EQ(list.particleSystems, (std::vector<ParticleSystem*>{&burst}));
}

TEST(RenderSystem, RenderTypesRegisterUnderTheirClassNames) {
    RegisterRenderTypes();
    RegisterRenderTypes();  // idempotent
    for (const char* name : {"Camera", "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer",
                             "ParticleSystem", "WorldText", "Animator"}) {
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_FALSE(type->IsAbstract()) << name;
    }
    // Looking a field up on the derived type must also reach those declared by its base:
    // _materials comes from the renderer.
    const TypeInfo* skinned = TypeRegistry::Instance().Find("SkinnedMeshRenderer");
    EXPECT_NE(skinned->FindField("_materials"), nullptr) << "inherits the renderer's fields";
    EXPECT_NE(skinned->FindField("_mesh"), nullptr);
    // The abstract base is registered too, so Find returns an entry for it.
    EXPECT_TRUE(TypeRegistry::Instance().Find("Renderer")->IsAbstract());
}

}  // namespace
}  // namespace engine::testing
