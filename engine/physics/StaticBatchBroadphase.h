// Wobble engine — Bullet's broadphase, able to take a level's static colliders in one batch.
//
// Included only by engine/physics source files (it pulls in Bullet).
#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

/// Bullet's bounding-volume-tree broadphase with one addition: the proxies created between
/// BeginStaticBatch and EndStaticBatch (a level's static colliders) go straight into the tree of
/// resting proxies, which is built for them top down in one pass.
///
/// Left to itself Bullet walks its tree of moving proxies once for every proxy it inserts, and
/// moves each of them into the resting tree two steps later, one walk to take it out and one to
/// put it in: for a level of thousands of colliders most of its load. A batch proxy is what such
/// a proxy would be after its move (stage and tree of resting proxies), and its creation finds
/// the same new pairs in the same order: the proxies already in either tree that its box
/// overlaps. Proxies of one batch are not tested against each other: static colliders never
/// pair.
class StaticBatchBroadphase final : public btDbvtBroadphase {
public:
    StaticBatchBroadphase() = default;
    StaticBatchBroadphase(const StaticBatchBroadphase&) = delete;
    StaticBatchBroadphase& operator=(const StaticBatchBroadphase&) = delete;

    /// From here on proxies are collected for one tree rather than inserted one by one. The
    /// proxies of a batch must not pair with each other (static colliders), and nothing but
    /// their creation may happen until EndStaticBatch.
    void BeginStaticBatch();
    /// Builds the tree of the collected proxies and hangs it into the resting tree.
    void EndStaticBatch();

    /// What setAabb does for a proxy given the box it already has, when that is bookkeeping
    /// only: a proxy of the moving tree whose leaf holds its box is counted as updated and
    /// moved to the front of the current stage's list, so it stays among the moving proxies as
    /// long as it would have. False, having done nothing, for a proxy that setAabb would move
    /// (one in the resting tree, or one whose leaf no longer holds its box).
    bool KeepUnmoved(btBroadphaseProxy* proxy);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPointer, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;

private:
    struct Leaf {
        btVector3 centre;
        btDbvtNode* node;
    };

    btDbvtNode* NewNode(btDbvtNode* parent);
    /// The subtree of `_leaves[begin, end)`, split at the median of the axis along which their
    /// centres spread most; the range is in order along `sortedAxis` (-1: along none).
    btDbvtNode* BuildTree(std::size_t begin, std::size_t end, btDbvtNode* parent, int sortedAxis);

    bool _batching = false;
    std::vector<btDbvtProxy*> _batch;
    std::vector<Leaf> _leaves;  ///< scratch of EndStaticBatch, kept with its capacity
    /// The larger of the spreads of the batch's centres along the two axes it is not sorted along.
    btScalar _acrossSpread = 0;
};

}  // namespace engine
