// Wobble — the character's form switcher: the normal body, or the smashed form a hammer leaves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

/// Sits on the character; the jelly body holds it as `playerController`. Every field may be left
/// empty: what would use it is skipped. Nothing in the code switches back to the normal form;
/// the level data may bind Change2 to whatever ends the smashed look.
class Player : public engine::Component {
public:
    /// To the smashed form: plays the hit effect, hides the normal body, shows the smashed one
    /// and sets the animator trigger "Change".
    void Change();
    /// Back to the normal form.
    void Change2();

    static void Reflect(engine::TypeBuilder<Player>& type);

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::SkinnedMeshRenderer> _form1;  ///< the normal body
    engine::Ref<engine::SceneObject> _form2;          ///< the smashed form
    engine::Ref<engine::ParticleSystem> _smashParticle;
};
