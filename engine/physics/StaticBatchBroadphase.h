// Wobble engine — Bullet's broadphase, able to take a level's static colliders in one batch.
//
// Included only by engine/physics source files (it pulls in Bullet).
#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

/// Bullet's bounding-volume-tree broadphase with two additions. The proxies created between
/// BeginStaticBatch and EndStaticBatch (a level's static colliders) go straight into the tree of
/// resting proxies, which is built for them top down in one pass.
///
/// Left to itself Bullet walks its tree of moving proxies once for every proxy it inserts, and
/// moves each of them into the resting tree two steps later, one walk to take it out and one to
/// put it in: for a level of thousands of colliders most of its load. A batch proxy is what such
/// a proxy would be after its move (stage and tree of resting proxies), and its creation finds
/// the same new pairs in the same order: the proxies already in either tree that its box
/// overlaps. Proxies of one batch are not tested against each other: static colliders never
/// pair. And a long run of resting proxies removed one after another (a level unloading) has the
/// boxes above them refitted once, when the tree is next read (see destroyProxy).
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

    /// Bullet's removal, with one difference for a run of resting proxies removed one after
    /// the other (a level unloading): from the RESTING_REMOVALS_REFIT_AT-th on, the tree is
    /// unlinked and its nodes freed exactly as Bullet does, in the same order, but the boxes of
    /// the nodes above are brought up to date only once, before anything next reads the tree.
    /// Bullet's refit walks to the root for nearly every leaf of a level removed in its order
    /// along the track, since each takes an end of every box above it.
    ///
    /// The boxes come out as Bullet's would: each box of the resting tree is the union of its
    /// children's (Bullet builds, inserts, rotates and refits them so, and so does
    /// EndStaticBatch), which is a property of the tree's shape alone, not of the order in
    /// which the leaves went.
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                 const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

    /// How many resting proxies removed in a row Bullet's own removal takes, refitting at each;
    /// from the next one on in the row, the refit waits for the tree's next reader.
    static constexpr int RESTING_REMOVALS_REFIT_AT = 64;

private:
    struct Leaf {
        btVector3 centre;
        btDbvtNode* node;
    };

    btDbvtNode* NewNode(btDbvtNode* parent);
    /// Frees a node of the resting tree as Bullet does: it is kept for the tree's next node,
    /// and the one kept before goes back to the heap.
    void FreeNode(btDbvtNode* node);
    /// Takes a leaf out of the resting tree as Bullet does, leaving the boxes above it as they
    /// were (possibly larger than what is left under them).
    void UnlinkRestingLeaf(btDbvtNode* leaf);
    /// Makes every box of the resting tree the union of its children's again, if a removal left
    /// any stale. Everything that reads the tree's boxes calls it first.
    void RefitRestingTree();
    /// The subtree of `_leaves[begin, end)`, split at the median of the axis along which their
    /// centres spread most; the range is in order along `sortedAxis` (-1: along none).
    btDbvtNode* BuildTree(std::size_t begin, std::size_t end, btDbvtNode* parent, int sortedAxis);

    bool _batching = false;
    std::vector<btDbvtProxy*> _batch;
    std::vector<Leaf> _leaves;  ///< scratch of EndStaticBatch, kept with its capacity
    /// The larger of the spreads of the batch's centres along the two axes it is not sorted along.
    btScalar _acrossSpread = 0;
    /// Resting proxies removed since the tree's boxes were last read.
    int _restingRemovals = 0;
    /// Some box of the resting tree may be larger than its children's union.
    bool _restingBoxesStale = false;
    std::vector<btDbvtNode*> _refitOrder;  ///< scratch of RefitRestingTree, kept with its capacity
};

}  // namespace engine
