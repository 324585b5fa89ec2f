// Wobble engine tests — the broadphase's removal of many resting proxies in a row: the tree it
// leaves, once something reads it, is the one Bullet's own removal leaves, box for box.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BulletHeap.h"
#include "engine/physics/StaticBatchBroadphase.h"

namespace engine {
namespace {

constexpr int LEVEL = 300;  ///< a level's strips, well over a row that waits for its refit
constexpr float SPACING = 1.5f;

/// Counts the proxies a box query reaches.
struct CountingCallback final : btBroadphaseAabbCallback {
    int reached = 0;
    bool process(const btBroadphaseProxy*) override {
        ++reached;
        return true;
    }
};

/// The tree as text: its shape, each box and each leaf's proxy.
std::string Describe(const btDbvtNode* node) {
    if (!node) return "-";
    const btVector3 low = node->volume.Mins(), high = node->volume.Maxs();
    const std::string box = "[" + std::to_string(low.x()) + " " + std::to_string(low.y()) + " " +
                            std::to_string(low.z()) + " " + std::to_string(high.x()) + " " +
                            std::to_string(high.y()) + " " + std::to_string(high.z()) + "]";
    if (node->isleaf())
        return std::to_string(static_cast<const btDbvtProxy*>(node->data)->m_uniqueId) + box;
    return "(" + Describe(node->childs[0]) + " " + Describe(node->childs[1]) + ")" + box;
}

void CollectProxies(const btDbvtNode* node, std::vector<btBroadphaseProxy*>& out) {
    if (!node) return;
    if (node->isleaf()) {
        out.push_back(static_cast<btDbvtProxy*>(node->data));
        return;
    }
    CollectProxies(node->childs[0], out);
    CollectProxies(node->childs[1], out);
}

/// Two broadphases holding the same two levels of static proxies (the first to be removed, a
/// second further along the track that stays): ours removes as it does, the other through
/// Bullet's own removal (the base class's, which refits at each leaf).
struct TwoBroadphases {
    TwoBroadphases() {
        BulletHeap::Install();
        for (int level = 0; level < 2; ++level) {
            for (StaticBatchBroadphase* broadphase : {&ours, &bullets}) {
                broadphase->BeginStaticBatch();
                for (int i = 0; i < LEVEL; ++i) {
                    const btVector3 at(static_cast<float>(i % 3) * 2.0f - 2.0f, 0.0f,
                                       static_cast<float>(level * (LEVEL + 10) + i) * SPACING);
                    const btVector3 half(0.75f, 0.05f, 0.6f);
                    btBroadphaseProxy* proxy = broadphase->createProxy(
                        at - half, at + half, BOX_SHAPE_PROXYTYPE, nullptr,
                        btBroadphaseProxy::StaticFilter,
                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, nullptr);
                    if (level == 0)
                        (broadphase == &ours ? oursFirst : bulletsFirst).push_back(proxy);
                }
                broadphase->EndStaticBatch();
            }
        }
    }
    ~TwoBroadphases() {
        // Bullet's broadphase leaves its proxies to whoever made them.
        for (StaticBatchBroadphase* broadphase : {&ours, &bullets}) {
            std::vector<btBroadphaseProxy*> left;
            CollectProxies(broadphase->m_sets[1].m_root, left);
            for (btBroadphaseProxy* proxy : left) broadphase->destroyProxy(proxy, nullptr);
        }
    }
    TwoBroadphases(const TwoBroadphases&) = delete;
    TwoBroadphases& operator=(const TwoBroadphases&) = delete;

    void Remove(int strip) {
        ours.destroyProxy(oursFirst[static_cast<std::size_t>(strip)], nullptr);
        bullets.btDbvtBroadphase::destroyProxy(bulletsFirst[static_cast<std::size_t>(strip)],
                                               nullptr);
    }
    std::string OurTree() const { return Describe(ours.m_sets[1].m_root); }
    std::string BulletsTree() const { return Describe(bullets.m_sets[1].m_root); }

    StaticBatchBroadphase ours;
    StaticBatchBroadphase bullets;
    std::vector<btBroadphaseProxy*> oursFirst;
    std::vector<btBroadphaseProxy*> bulletsFirst;
};

TEST(RestingRemoval, LeavesBulletsTreeOnceRead) {
    struct Case {
        const char* name;
        std::function<int(int)> order;  ///< the i-th removal takes this strip
        int count;
    };
    const Case cases[] = {
        {"the whole level in its order", [](int i) { return i; }, LEVEL},
        {"the whole level backwards", [](int i) { return LEVEL - 1 - i; }, LEVEL},
        {"every other strip", [](int i) { return 2 * i; }, LEVEL / 2},
        {"scattered", [](int i) { return (i * 7) % LEVEL; }, LEVEL},
        {"a row just short of the wait", [](int i) { return i; },
         StaticBatchBroadphase::RESTING_REMOVALS_REFIT_AT - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoBroadphases fresh;
        for (int i = 0; i < c.count; ++i) fresh.Remove(c.order(i));
        // A box query reads the tree: what it reaches, and the tree, are Bullet's.
        CountingCallback oursReached, bulletsReached;
        const btVector3 low(-10.0f, -1.0f, -1.0f), high(10.0f, 1.0f, LEVEL * SPACING);
        fresh.ours.aabbTest(low, high, oursReached);
        fresh.bullets.aabbTest(low, high, bulletsReached);
        EXPECT_EQ(oursReached.reached, bulletsReached.reached);
        EXPECT_EQ(fresh.ours.m_sets[1].m_leaves, fresh.bullets.m_sets[1].m_leaves);
        EXPECT_EQ(fresh.OurTree(), fresh.BulletsTree());
    }
}

TEST(RestingRemoval, EveryReaderSeesTheBoxesUpToDate) {
    struct Case {
        const char* name;
        std::function<void(StaticBatchBroadphase&)> read;
    };
    const Case cases[] = {
        {"box query",
         [](StaticBatchBroadphase& b) {
             CountingCallback reached;
             b.aabbTest(btVector3(0, 0, 0), btVector3(0, 0, 0), reached);
         }},
        {"ray",
         [](StaticBatchBroadphase& b) {
             // Straight down, as the collision world would set the cast up.
             struct Ray final : btBroadphaseRayCallback {
                 Ray() {
                     m_rayDirectionInverse = btVector3(BT_LARGE_FLOAT, -0.1f, BT_LARGE_FLOAT);
                     m_signs[0] = 0;
                     m_signs[1] = 1;
                     m_signs[2] = 0;
                     m_lambda_max = 1.0f;
                 }
                 bool process(const btBroadphaseProxy*) override { return true; }
             } ray;
             b.rayTest(btVector3(0, 5, 0), btVector3(0, -5, 0), ray, btVector3(0, 0, 0),
                       btVector3(0, 0, 0));
         }},
        {"the world's bounds",
         [](StaticBatchBroadphase& b) {
             btVector3 low, high;
             b.getBroadphaseAabb(low, high);
         }},
        {"a step", [](StaticBatchBroadphase& b) { b.calculateOverlappingPairs(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoBroadphases fresh;
        for (int i = 0; i < LEVEL - 1; ++i) fresh.Remove(i);
        c.read(fresh.ours);
        EXPECT_EQ(fresh.OurTree(), fresh.BulletsTree());
    }
}

}  // namespace
}  // namespace engine
