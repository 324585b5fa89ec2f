// Wobble — the character's form switcher.
#include "game/jelly/Player.h"

// Swaps the character's look by toggling two things: the renderer of the normal body, whose object
// stays active, and the whole object of the smashed form. Change also fires the effect and the
// animator trigger; Change2 reverses only the two toggles.
void Player::Change() {
    if (engine::ParticleSystem* effect = _smashParticle.Get()) effect->Play();
    if (engine::SkinnedMeshRenderer* body = _form1.Get()) body->SetEnabled(false);
    if (engine::SceneObject* smashed = _form2.Get()) smashed->SetActive(true);
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Change");
}

void Player::Change2() {
    if (engine::SkinnedMeshRenderer* body = _form1.Get()) body->SetEnabled(true);
    if (engine::SceneObject* smashed = _form2.Get()) smashed->SetActive(false);
}

void Player::Reflect(engine::TypeBuilder<Player>& type) {
    type.Field<&Player::_animator>("_animator")
        .Field<&Player::_form1>("_form1")
        .Field<&Player::_form2>("_form2")
        .Field<&Player::_smashParticle>("_smashParticle")
        .Operation<&Player::Change>("Change")
        .Operation<&Player::Change2>("Change2");
}
