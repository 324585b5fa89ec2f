// Wobble — an enemy on the track: level, label, plate and material colours, character look.
#include "game/jelly/Enemy.h"

#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/EnemyCollider.h"
#include "game/jelly/WeightText.h"

namespace {

// Keeps an enemy's label, plate and material colours in step with a level that lives in the chosen
// variant's body. The start hands the listed bodies the jelly and the level; after that the body
// holds the working number, and an update copies it back before the label and colours are worked
// out. Body and mesh come from two separate lists under one variant index, so either can be
// missing without stopping the other. The plate's own colour serves as the memory of which side
// was last shown.
constexpr engine::Color PLATE_HEAVIER{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color PLATE_ABSORBABLE{0.0f, 1.0f, 0.0f, 1.0f};

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, EnemyCharacters variant) {
    // A negative variant turns into a very large index here, so the single bound check below
    // rejects it as well.
    const auto index = static_cast<std::size_t>(variant);
    return index < list.size() ? list[index].Get() : nullptr;
}

}  // namespace

EnemyCollider* Enemy::ChosenBody() const {
    return At(_enemyGameobjects, _enemyCharacters);
}

engine::MeshRenderer* Enemy::ChosenMesh() const {
    return At(_meshRenderer, _enemyCharacters);
}

void Enemy::OnStart() {
    _colDetect = GetEngine().FindFirstObjectOfType<ColDetect>();
    for (const engine::Ref<EnemyCollider>& ref : _enemyGameobjects) {
        if (EnemyCollider* body = ref.Get()) {
            body->SetColDetect(_colDetect.Get());
            // The unchosen bodies get the level too, since a body's own default is 0 and its
            // update sizes it from that number.
            body->SetLevel(_level);
        }
    }
    if (EnemyCollider* body = ChosenBody()) {
        body->Owner().SetActive(true);
        // Sized before PlaceLabel runs below, so a mesh on or under this body is measured at its
        // real height.
        body->GetTransform().SetLocalScale(glm::vec3(EnemyCollider::ScaleOfLevel(_level)));
    }
    if (engine::WorldText* text = _levelText.Get()) text->SetText("lvl " + std::to_string(_level));
    PlaceLabel();
}

void Enemy::OnDestroy() {
    KillFades();
}

void Enemy::OnUpdate() {
    // Read first, so the label, the weight and the colours of this frame agree on one level.
    // Without a chosen body the stored level stays in use.
    if (const EnemyCollider* body = ChosenBody()) _level = body->Level();
    PlaceLabel();
    if (engine::WorldText* text = _levelText.Get()) ShowWeight(*text);
    const ColDetect* jelly = _colDetect.Get();
    if (!jelly) return;
    // Strictly greater, to match the test in EnemyCollider: at 40 against 40 the enemy is shown as
    // absorbable, at 41 against 40 as heavier.
    if (_level > jelly->Level()) {
        ShowMode(PLATE_HEAVIER, _colorMax1, _colorMa2);
    } else {
        ShowMode(PLATE_ABSORBABLE, _colorMin1, _colorMin2);
    }
}

void Enemy::PlaceLabel() {
    engine::Transform* label = _levelTransform.Get();
    const engine::MeshRenderer* mesh = ChosenMesh();
    if (!label || !mesh) return;
    const glm::vec3 root = GetTransform().Position();
    // Only the height comes from the mesh. With x and z taken from the root, an off-centre mesh
    // does not pull the label sideways.
    _labelPosition.Set(*label, {root.x, MeshTop(*mesh) + _levelYOffset, root.z});
}

void Enemy::ShowWeight(engine::WorldText& text) const {
    const WeightText weight(_level);
    if (text.Text() != weight.View()) text.SetText(std::string(weight.View()));
}

float Enemy::MeshTop(const engine::MeshRenderer& mesh) {
    // As Renderer::WorldBounds computes it.
    const engine::Bounds local = mesh.LocalBounds();
    const glm::mat4 matrix = mesh.GetTransform().LocalToWorld();
    // The flag is tested first because the initial bounds and matrix belong to no mesh. Comparing
    // bytes can only err towards extra work: 0.0 and -0.0 count as different and cause a
    // recomputation.
    if (!_meshTopKnown || std::memcmp(&local, &_meshTopBounds, sizeof local) != 0 ||
        std::memcmp(&matrix, &_meshTopMatrix, sizeof matrix) != 0) {
        _meshTop = local.Transformed(matrix).Max().y;
        _meshTopBounds = local;
        _meshTopMatrix = matrix;
        _meshTopKnown = true;
    }
    return _meshTop;
}

void Enemy::ShowMode(const engine::Color& plate, const engine::Color& color1,
                     const engine::Color& color2) {
    engine::SpriteRenderer* sprite = _levelColor.Get();
    // The plate's colour says which side of the comparison is shown; without a plate the last
    // shown one does, so the fades still start only when the comparison flips.
    const int mode = engine::SameColor(plate, PLATE_HEAVIER) ? 1 : 0;
    // With a plate, its actual colour decides, so one that starts out in the wanted colour begins
    // no fade. Without a plate, the initial -1 matches neither mode and the first call goes
    // through.
    if (sprite ? engine::SameColor(sprite->GetColor(), plate) : _shownMode == mode) return;
    _shownMode = mode;
    // The old fades must end before new ones start, or two tweens would write the same property in
    // turn.
    KillFades();
    if (sprite) sprite->SetColor(plate);
    engine::MeshRenderer* mesh = ChosenMesh();
    engine::Material* material = mesh ? mesh->GetMaterial(0) : nullptr;
    if (!material) return;
    engine::TweenSystem& tweens = engine::Tweens::Of(GetEngine());
    // The getters and setters outlive this call, so they capture this reference by value. The
    // property names they also hold are static constants and stay valid.
    const engine::Ref<engine::Material> target(material);
    const auto fade = [&](const char* property, const engine::Color& end) {
        // From the colour the material shows when the fade starts.
        return engine::DoColor(
                   tweens, engine::Ref<engine::Object>(target),
                   [target, property] {
                       return target ? target->GetColor(property) : engine::Color::White();
                   },
                   [target, property](const engine::Color& c) {
                       engine::Material* m = target.Get();
                       if (!m) return;
                       m->SetColor(property, c);
                       // Every material also has a main colour, which is what a renderer
                       // without the enemy shader draws; it follows colour 1.
                       if (std::string_view(property) == COLOR_1)
                           m->SetColor(engine::Material::MAIN_COLOR, c);
                   },
                   end, COLOR_FADE_TIME)
            .SetTarget(engine::Ref<engine::Object>(this));
    };
    _colorTween1 = fade(COLOR_1, color1);
    _colorTween2 = fade(COLOR_2, color2);
}

// Also needed on destruction: the setters hold the material, not the enemy, so they would not
// notice by themselves that the enemy is gone.
void Enemy::KillFades() {
    if (_colorTween1.IsActive()) _colorTween1.Kill();
    if (_colorTween2.IsActive()) _colorTween2.Kill();
}

void Enemy::Reflect(engine::TypeBuilder<Enemy>& type) {
    type.Field<&Enemy::_colorMin1>("_colorMin1")
        .Field<&Enemy::_colorMin2>("_colorMin2")
        .Field<&Enemy::_colorMax1>("_colorMax1")
        .Field<&Enemy::_colorMa2>("_colorMa2")
        .Field<&Enemy::_levelColor>("_levelColor")
        .Field<&Enemy::_levelTransform>("_levelTransform")
        .Field<&Enemy::_levelYOffset>("_levelYOffset")
        .Field<&Enemy::_level>("_level")
        .Range(1, 151)
        .Field<&Enemy::_levelText>("_levelText")
        .Field<&Enemy::_enemyCharacters>("_enemyCharacters")
        .Field<&Enemy::_meshRenderer>("_meshRenderer")
        .Field<&Enemy::_enemyGameobjects>("_enemyGameobjects")
        .State<&Enemy::_colDetect>("_colDetect");
}
