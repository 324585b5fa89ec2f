// Wobble engine — Bullet's broadphase, able to take a level's static colliders in one batch.
#include "engine/physics/StaticBatchBroadphase.h"

#include <algorithm>
#include <new>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {
namespace {

/// Hands the pairs of a new proxy with the proxies of a tree to the pair cache, as Bullet's own
/// proxy creation does (the earlier made proxy first).
struct NewPairs final : btDbvt::ICollide {
    btDbvtBroadphase* broadphase = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* leaf) override {
        btDbvtProxy* a = static_cast<btDbvtProxy*>(leaf->data);
        btDbvtProxy* b = proxy;
        if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
        broadphase->m_paircache->addOverlappingPair(a, b);
        ++broadphase->m_newpairs;
    }
};

/// A stage's list of proxies, kept as Bullet's own broadphase keeps it: a proxy joins at the
/// front, so the order Bullet walks the list in (and finds new pairs in) stays its own.
void PushFront(btDbvtProxy*& root, btDbvtProxy* proxy) {
    proxy->links[0] = nullptr;
    proxy->links[1] = root;
    if (root) root->links[0] = proxy;
    root = proxy;
}

void Unlink(btDbvtProxy*& root, btDbvtProxy* proxy) {
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        root = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

}  // namespace

bool StaticBatchBroadphase::KeepUnmoved(btBroadphaseProxy* handle) {
    auto* proxy = static_cast<btDbvtProxy*>(handle);
    if (proxy->stage == STAGECOUNT) return false;
    const btDbvtVolume box = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    if (!proxy->leaf->volume.Contain(box)) return false;
    ++m_updates_call;
    Unlink(m_stageRoots[proxy->stage], proxy);
    proxy->stage = m_stageCurrent;
    PushFront(m_stageRoots[m_stageCurrent], proxy);
    return true;
}

void StaticBatchBroadphase::BeginStaticBatch() {
    _batching = true;
    _batch.clear();
}

btBroadphaseProxy* StaticBatchBroadphase::createProxy(const btVector3& aabbMin,
                                                      const btVector3& aabbMax, int shapeType,
                                                      void* userPointer, int collisionFilterGroup,
                                                      int collisionFilterMask,
                                                      btDispatcher* dispatcher) {
    if (!_batching)
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPointer,
                                             collisionFilterGroup, collisionFilterMask, dispatcher);
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPointer, collisionFilterGroup, collisionFilterMask);
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = nullptr;  // until EndStaticBatch
    proxy->stage = STAGECOUNT;
    PushFront(m_stageRoots[STAGECOUNT], proxy);
    if (!m_deferedcollide) {
        const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
        NewPairs pairs;
        pairs.broadphase = this;
        pairs.proxy = proxy;
        m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, volume, pairs);
        m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, volume, pairs);
    }
    _batch.push_back(proxy);
    return proxy;
}

btDbvtNode* StaticBatchBroadphase::NewNode(btDbvtNode* parent) {
    btDbvt& tree = m_sets[FIXED_SET];
    btDbvtNode* node = std::exchange(tree.m_free, nullptr);
    // Bullet frees every node on its own (btAlignedFree), so each is allocated as it would be.
    if (!node) node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = nullptr;
    node->childs[1] = nullptr;
    return node;
}

btDbvtNode* StaticBatchBroadphase::BuildTree(std::size_t begin, std::size_t end, btDbvtNode* parent,
                                             int sortedAxis) {
    if (end - begin == 1) {
        btDbvtNode* leaf = _leaves[begin].node;
        leaf->parent = parent;
        return leaf;
    }
    int axis = sortedAxis;
    // In order along it, the range spreads along the sorted axis from its first centre to its
    // last. Where that is more than the whole batch spreads along either other axis, no range
    // spreads more across: the walk over the range would pick the same axis. Down the tree of a
    // long track that holds until a few leaves are left.
    if (sortedAxis < 0 ||
        _leaves[end - 1].centre[sortedAxis] - _leaves[begin].centre[sortedAxis] <= _acrossSpread) {
        btVector3 low = _leaves[begin].centre, high = low;
        for (std::size_t i = begin + 1; i < end; ++i) {
            low.setMin(_leaves[i].centre);
            high.setMax(_leaves[i].centre);
        }
        axis = (high - low).maxAxis();
    }
    const std::size_t middle = begin + (end - begin) / 2;
    if (axis != sortedAxis) {
        // Across a track (its lanes) only a few leaves are left: a selection costs little there.
        const auto at = [&](std::size_t i) {
            return _leaves.begin() + static_cast<std::ptrdiff_t>(i);
        };
        std::nth_element(at(begin), at(middle), at(end), [axis](const Leaf& a, const Leaf& b) {
            return a.centre[axis] < b.centre[axis];
        });
        sortedAxis = -1;
    }
    btDbvtNode* node = NewNode(parent);
    node->childs[0] = BuildTree(begin, middle, node, sortedAxis);
    node->childs[1] = BuildTree(middle, end, node, sortedAxis);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

void StaticBatchBroadphase::EndStaticBatch() {
    _batching = false;
    if (_batch.empty()) return;
    _leaves.clear();
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    for (btDbvtProxy* proxy : _batch) {
        btDbvtNode* leaf = NewNode(nullptr);
        leaf->volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        leaf->data = proxy;
        leaf->childs[1] = nullptr;
        proxy->leaf = leaf;
        const btVector3 centre = 0.5f * (proxy->m_aabbMin + proxy->m_aabbMax);
        low.setMin(centre);
        high.setMax(centre);
        _leaves.push_back({centre, leaf});
    }
    // Sorted once along the axis the batch spreads most (a level is usually made in its order
    // along the track, so mostly already), the tree's upper levels are halvings of that order.
    const int axis = (high - low).maxAxis();
    const auto along = [axis](const Leaf& a, const Leaf& b) {
        return a.centre[axis] < b.centre[axis];
    };
    if (!std::is_sorted(_leaves.begin(), _leaves.end(), along))
        std::sort(_leaves.begin(), _leaves.end(), along);
    const btVector3 spread = high - low;
    _acrossSpread = std::max(spread[(axis + 1) % 3], spread[(axis + 2) % 3]);
    btDbvt& tree = m_sets[FIXED_SET];
    btDbvtNode* built = BuildTree(0, _leaves.size(), nullptr, axis);
    if (tree.m_root) {
        btDbvtNode* top = NewNode(nullptr);
        top->childs[0] = tree.m_root;
        top->childs[1] = built;
        tree.m_root->parent = top;
        built->parent = top;
        Merge(tree.m_root->volume, built->volume, top->volume);
        tree.m_root = top;
    } else {
        tree.m_root = built;
    }
    tree.m_leaves += static_cast<int>(_batch.size());
    _batch.clear();
}

}  // namespace engine
