// StaticBounds: the static objects' bounds in two flat trees (settled, recently moved) for line
// tests.
#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
constexpr int kLeafSize = 4;
// Bounds grow by this much (m) so a segment grazing a face is still offered to the exact test.
constexpr float kSlack = 1e-4f;
}  // namespace

void StaticBounds::clear() {
    settled_.clear();
    recent_.clear();
    settledLive_ = 0;
}

StaticBounds::Item StaticBounds::itemFor(btCollisionObject* object) {
    Item it;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), it.lo, it.hi);
    it.lo -= btVector3(kSlack, kSlack, kSlack);
    it.hi += btVector3(kSlack, kSlack, kSlack);
    it.object = object;
    return it;
}

void StaticBounds::add(btCollisionObject* object) { settled_.items.push_back(itemFor(object)); }

void StaticBounds::build() {
    settled_.build();
    settledLive_ = settled_.items.size();
    for (size_t i = 0; i < settled_.items.size(); ++i) settled_.items[i].object->setUserIndex2(int(i));
}

bool StaticBounds::moved(const std::vector<btCollisionObject*>& objects) {
    bool settledLost = false;
    for (btCollisionObject* o : objects) {
        const int s = o->getUserIndex2(), r = o->getUserIndex3();
        if (s >= 0 && size_t(s) < settled_.items.size() && settled_.items[size_t(s)].object == o) {
            settled_.items[size_t(s)].object = nullptr;
            --settledLive_;
            settledLost = true;
            o->setUserIndex3(int(recent_.items.size()));
            recent_.items.push_back(itemFor(o));
        } else if (r >= 0 && size_t(r) < recent_.items.size() && recent_.items[size_t(r)].object == o) {
            recent_.items[size_t(r)] = itemFor(o);
        } else {
            return false;
        }
    }
    if (recent_.items.size() > settledLive_) {
        settleAll();
        return true;
    }
    if (settledLost) settled_.refit();
    recent_.build();
    for (size_t i = 0; i < recent_.items.size(); ++i) recent_.items[i].object->setUserIndex3(int(i));
    return true;
}

// One settled tree of everything still there and everything moved.
void StaticBounds::settleAll() {
    std::erase_if(settled_.items, [](const Item& it) { return !it.object; });
    settled_.items.insert(settled_.items.end(), recent_.items.begin(), recent_.items.end());
    recent_.clear();
    build();
}

void StaticBounds::Tree::clear() {
    items.clear();
    nodes.clear();
}

void StaticBounds::Tree::build() {
    nodes.clear();
    nodes.reserve(items.size() / 2 + 1);
    if (!items.empty()) split(0, int(items.size()));
}

void StaticBounds::Tree::refit() {
    for (size_t k = nodes.size(); k-- > 0;) {
        Node& n = nodes[k];
        n.live = 0;
        if (n.count > 0) {
            for (int i = n.first; i < n.first + n.count; ++i) {
                const Item& it = items[size_t(i)];
                if (!it.object) continue;
                if (n.live++ == 0) {
                    n.lo = it.lo;
                    n.hi = it.hi;
                } else {
                    n.lo.setMin(it.lo);
                    n.hi.setMax(it.hi);
                }
            }
            continue;
        }
        for (const Node* c : {&nodes[k + 1], &nodes[size_t(n.second)]}) {
            if (c->live == 0) continue;
            if (n.live == 0) {
                n.lo = c->lo;
                n.hi = c->hi;
            } else {
                n.lo.setMin(c->lo);
                n.hi.setMax(c->hi);
            }
            n.live += c->live;
        }
    }
}

// Depth first: a node's first child follows it, `second` names the other. The items split at
// the median of their centres along the axis whose two halves have the smallest bounds (summed
// half surface areas), so a line test offered one half seldom meets the other.
int StaticBounds::Tree::split(int first, int count) {
    const int index = int(nodes.size());
    nodes.push_back({});
    btVector3 lo, hi;
    bounds(first, count, lo, hi);
    nodes[size_t(index)].lo = lo;
    nodes[size_t(index)].hi = hi;
    nodes[size_t(index)].live = count;
    if (count <= kLeafSize) {
        nodes[size_t(index)].first = first;
        nodes[size_t(index)].count = count;
        return index;
    }
    const int half = count / 2;
    auto order = [this, first, count, half](int axis) {
        std::nth_element(items.begin() + first, items.begin() + first + half, items.begin() + first + count,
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
    nodes[size_t(index)].second = second;
    return index;
}

void StaticBounds::Tree::bounds(int first, int count, btVector3& lo, btVector3& hi) const {
    lo = items[size_t(first)].lo;
    hi = items[size_t(first)].hi;
    for (int i = first + 1; i < first + count; ++i) {
        lo.setMin(items[size_t(i)].lo);
        hi.setMax(items[size_t(i)].hi);
    }
}

float StaticBounds::halfArea(const btVector3& size) {
    return size.x() * size.y() + size.y() * size.z() + size.z() * size.x();
}

}  // namespace engine
