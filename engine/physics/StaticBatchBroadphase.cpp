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
    RefitRestingTree();  // both kinds of creation look for pairs in it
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

void StaticBatchBroadphase::FreeNode(btDbvtNode* node) {
    btDbvt& tree = m_sets[FIXED_SET];
    btAlignedFree(tree.m_free);
    tree.m_free = node;
}

void StaticBatchBroadphase::UnlinkRestingLeaf(btDbvtNode* leaf) {
    btDbvt& tree = m_sets[FIXED_SET];
    if (leaf == tree.m_root) {
        tree.m_root = nullptr;
    } else {
        // The leaf's parent goes and its sibling takes the parent's place: the shape, and the
        // order the nodes go back in, are Bullet's.
        btDbvtNode* parent = leaf->parent;
        btDbvtNode* above = parent->parent;
        btDbvtNode* sibling = parent->childs[parent->childs[1] == leaf ? 0 : 1];
        if (above) {
            above->childs[above->childs[1] == parent ? 1 : 0] = sibling;
            sibling->parent = above;
            _restingBoxesStale = true;
        } else {
            tree.m_root = sibling;
            sibling->parent = nullptr;
        }
        FreeNode(parent);
    }
    FreeNode(leaf);
    --tree.m_leaves;
}

void StaticBatchBroadphase::RefitRestingTree() {
    _restingRemovals = 0;
    if (!_restingBoxesStale) return;
    _restingBoxesStale = false;
    btDbvtNode* root = m_sets[FIXED_SET].m_root;
    if (!root || root->isleaf()) return;
    // Every inner node after its parent; refitted backwards, each after its children.
    _refitOrder.clear();
    _refitOrder.push_back(root);
    for (std::size_t i = 0; i < _refitOrder.size(); ++i)
        for (btDbvtNode* child : _refitOrder[i]->childs)
            if (child->isinternal()) _refitOrder.push_back(child);
    for (auto it = _refitOrder.rbegin(); it != _refitOrder.rend(); ++it)
        Merge((*it)->childs[0]->volume, (*it)->childs[1]->volume, (*it)->volume);
}

void StaticBatchBroadphase::destroyProxy(btBroadphaseProxy* handle, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(handle);
    // Until the row is long enough no box is stale, and Bullet's own removal refits; one from the
    // tree of moving proxies reads only that tree's boxes.
    if (proxy->stage != STAGECOUNT || ++_restingRemovals < RESTING_REMOVALS_REFIT_AT) {
        btDbvtBroadphase::destroyProxy(handle, dispatcher);
        return;
    }
    // What Bullet's removal does, in its order, but for the refit.
    UnlinkRestingLeaf(proxy->leaf);
    Unlink(m_stageRoots[STAGECOUNT], proxy);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void StaticBatchBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                    const btVector3& aabbMax, btDispatcher* dispatcher) {
    RefitRestingTree();
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void StaticBatchBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                    btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                                    const btVector3& aabbMax) {
    RefitRestingTree();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
}

void StaticBatchBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                     btBroadphaseAabbCallback& callback) {
    RefitRestingTree();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void StaticBatchBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    RefitRestingTree();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void StaticBatchBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    // Bullet's answer reads the roots' boxes: refitted first, which changes no answer.
    const_cast<StaticBatchBroadphase*>(this)->RefitRestingTree();
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
}

void StaticBatchBroadphase::resetPool(btDispatcher* dispatcher) {
    RefitRestingTree();
    btDbvtBroadphase::resetPool(dispatcher);
}

void StaticBatchBroadphase::EndStaticBatch() {
    RefitRestingTree();  // the batch's tree is hung beside the root's box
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
