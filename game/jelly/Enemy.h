// Wobble — an enemy on the track: its weight level, the label on a coloured plate, and the
// choice of character look.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/KeptWorldPosition.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tween.h"

class ColDetect;
class EnemyCollider;

/// The character variants, an index into the two lists of Enemy.
enum class EnemyCharacters : int { Enemy1 = 0, Enemy2 = 1, Enemy3 = 2, Enemy4 = 3 };

/// On the enemy's root. Before the first frame it hands the jelly and its level to every
/// variant's body, shows the chosen variant at the size of its level, writes "lvl N" and places
/// the label above the character. Every frame (after the run too) it reads the level back from
/// the chosen body (a blocking contact raises it), keeps the label above the character reading
/// "N Kg", and paints the plate and the character's two material colours: red and the Max
/// colours while the enemy is heavier than the jelly, green and the Min colours otherwise. The
/// 0.25 s colour fades start only when that comparison flips.
///
/// A variant index past the end of either list skips what uses that list.
class Enemy : public engine::Component {
public:
    /// The shader properties of the character's two colours.
    static constexpr const char* COLOR_1 = "Color_7302818";
    static constexpr const char* COLOR_2 = "Color_a9ee681c3d8a4cd3941d9da613d302e2";
    static constexpr float COLOR_FADE_TIME = 0.25f;  ///< seconds

    int Level() const { return _level; }

    static void Reflect(engine::TypeBuilder<Enemy>& type);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    EnemyCollider* ChosenBody() const;
    engine::MeshRenderer* ChosenMesh() const;
    void PlaceLabel();
    /// "N Kg", written only when the text differs.
    void ShowWeight(engine::WorldText& text) const;
    /// The top of the mesh's world bounds. Worked out again only when the mesh's local bounds
    /// or world matrix differ from the last ones (bit for bit, so the answer is exactly what a
    /// fresh computation gives): most enemies stand still, and the label is placed every frame.
    float MeshTop(const engine::MeshRenderer& mesh);
    /// Sets the plate and fades both material colours, unless the plate shows `plate` already.
    void ShowMode(const engine::Color& plate, const engine::Color& color1,
                  const engine::Color& color2);
    void KillFades();

    // Data.
    engine::Color _colorMin1{0.3f, 0.85f, 0.35f, 1.0f};
    engine::Color _colorMin2{0.15f, 0.55f, 0.2f, 1.0f};
    engine::Color _colorMax1{0.9f, 0.2f, 0.2f, 1.0f};
    engine::Color _colorMa2{0.55f, 0.08f, 0.1f, 1.0f};
    engine::Ref<engine::SpriteRenderer> _levelColor;
    engine::Ref<engine::Transform> _levelTransform;
    float _levelYOffset = 0.0f;
    int _level = 1;  ///< Kg, 1 to 151
    engine::Ref<engine::WorldText> _levelText;
    EnemyCharacters _enemyCharacters = EnemyCharacters::Enemy1;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderer;
    std::vector<engine::Ref<EnemyCollider>> _enemyGameobjects;

    // Run-time state.
    engine::Ref<ColDetect> _colDetect;
    engine::Tween _colorTween1;
    engine::Tween _colorTween2;
    int _shownMode = -1;  ///< 1 heavier, 0 absorbable, -1 not shown yet (used without a plate)
    bool _meshTopKnown = false;
    engine::Bounds _meshTopBounds;  ///< the local bounds and world matrix _meshTop is of
    glm::mat4 _meshTopMatrix{1.0f};
    float _meshTop = 0.0f;
    engine::KeptWorldPosition _labelPosition;
};

WOBBLE_ENUM_NAMES(EnemyCharacters, {0, "Enemy1"}, {1, "Enemy2"}, {2, "Enemy3"}, {3, "Enemy4"});
