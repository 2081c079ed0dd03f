// StaticBounds: the static objects' bounds in a flat tree for line tests.
#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
constexpr int kLeafSize = 4;
// Bounds grow by this much (m) so a segment grazing a face is still offered to the exact test.
constexpr float kSlack = 1e-4f;
}  // namespace

void StaticBounds::clear() {
    items_.clear();
    nodes_.clear();
}

void StaticBounds::add(const btCollisionObject* object) {
    Item it;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), it.lo, it.hi);
    it.lo -= btVector3(kSlack, kSlack, kSlack);
    it.hi += btVector3(kSlack, kSlack, kSlack);
    it.object = object;
    items_.push_back(it);
}

void StaticBounds::build() {
    nodes_.clear();
    nodes_.reserve(items_.size() / 2 + 1);
    if (!items_.empty()) split(0, int(items_.size()));
}

// Depth first: a node's first child follows it, `second` names the other. The items split at
// the median of their centres along the axis whose two halves have the smallest bounds (summed
// half surface areas), so a line test offered one half seldom meets the other.
int StaticBounds::split(int first, int count) {
    const int index = int(nodes_.size());
    nodes_.push_back({});
    btVector3 lo, hi;
    bounds(first, count, lo, hi);
    nodes_[size_t(index)].lo = lo;
    nodes_[size_t(index)].hi = hi;
    if (count <= kLeafSize) {
        nodes_[size_t(index)].first = first;
        nodes_[size_t(index)].count = count;
        return index;
    }
    const int half = count / 2;
    auto order = [this, first, count, half](int axis) {
        std::nth_element(items_.begin() + first, items_.begin() + first + half, items_.begin() + first + count,
                         [axis](const Item& a, const Item& b) { return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis]; });
    };
    int best = 0;
    float bestCost = 0;
    for (int axis = 0; axis < 3; ++axis) {
        order(axis);
        btVector3 l0, h0, l1, h1;
        bounds(first, half, l0, h0);
        bounds(first + half, count - half, l1, h1);
        const float cost = halfArea(h0 - l0) + halfArea(h1 - l1);
        if (axis == 0 || cost < bestCost) {
            best = axis;
            bestCost = cost;
        }
    }
    if (best != 2) order(best);
    split(first, half);
    const int second = split(first + half, count - half);
    nodes_[size_t(index)].second = second;
    return index;
}

void StaticBounds::bounds(int first, int count, btVector3& lo, btVector3& hi) const {
    lo = items_[size_t(first)].lo;
    hi = items_[size_t(first)].hi;
    for (int i = first + 1; i < first + count; ++i) {
        lo.setMin(items_[size_t(i)].lo);
        hi.setMax(items_[size_t(i)].hi);
    }
}

float StaticBounds::halfArea(const btVector3& size) {
    return size.x() * size.y() + size.y() * size.z() + size.z() * size.x();
}

}  // namespace engine
