// StaticBounds: the static objects' bounds in two flat trees (settled, recently moved) for line
// tests.
#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
constexpr int kLeafSize = 4;       // a leaf's items fill one quad
constexpr int kAreaBins = 12;      // centre bins per axis when looking for a split
constexpr int kMaxAreaDepth = 40;  // deeper nodes split at the median (the walk's stack needs few levels)
// Bounds grow by this much (m) so a segment grazing a face is still offered to the exact test.
constexpr float kSlack = 1e-4f;

// Widens lo..hi to take in a..b; `empty` says lo..hi holds nothing yet.
void widen(btVector3& lo, btVector3& hi, const btVector3& a, const btVector3& b, bool empty) {
    if (empty) {
        lo = a;
        hi = b;
    } else {
        lo.setMin(a);
        hi.setMax(b);
    }
}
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
    quads.clear();
    leaves.clear();
}

void StaticBounds::Tree::build() {
    nodes.clear();
    nodes.reserve(items.size() / 2 + 1);
    if (!items.empty()) split(0, int(items.size()), 0);
    collapse();
}

void StaticBounds::Tree::refit() {
    for (size_t k = nodes.size(); k-- > 0;) {
        Node& n = nodes[k];
        n.live = 0;
        if (n.count > 0) {
            for (int i = n.first; i < n.first + n.count; ++i) {
                const Item& it = items[size_t(i)];
                if (it.object) widen(n.lo, n.hi, it.lo, it.hi, n.live++ == 0);
            }
            continue;
        }
        for (const Node* c : {&nodes[k + 1], &nodes[size_t(n.second)]}) {
            if (c->live == 0) continue;
            widen(n.lo, n.hi, c->lo, c->hi, n.live == 0);
            n.live += c->live;
        }
    }
    collapse();
}

void StaticBounds::Tree::collapse() {
    quads.clear();
    leaves.clear();
    if (nodes.empty()) return;
    quads.reserve(nodes.size() / 2 + 1);
    leaves.reserve(nodes.size() / 2 + 1);
    if (nodes[0].count > 0) {  // a root leaf: one lane
        quads.push_back({});
        if (nodes[0].live > 0) setLane(0, 0, 0, ~leafFor(0));
        return;
    }
    quadFor(0);
}

int StaticBounds::Tree::leafFor(int node) {
    const Node& n = nodes[size_t(node)];
    const int index = int(leaves.size());
    BoundsQuad& l = leaves.emplace_back();
    for (int k = 0; k < n.count; ++k) {
        const Item& it = items[size_t(n.first + k)];
        l.set(k, it.lo, it.hi, n.first + k, it.object != nullptr);
    }
    return index;
}

// The quad of an inner node: its children's children, or the child itself where it is a leaf,
// in the nodes' order. Lanes with nothing left below stay off and lead nowhere.
int StaticBounds::Tree::quadFor(int node) {
    const int index = int(quads.size());
    quads.push_back({});
    int lanes[4];
    int n = 0;
    for (const int c : {node + 1, nodes[size_t(node)].second}) {
        if (nodes[size_t(c)].count > 0) {
            lanes[n++] = c;
        } else {
            lanes[n++] = c + 1;
            lanes[n++] = nodes[size_t(c)].second;
        }
    }
    for (int k = 0; k < n; ++k) {
        const Node& lane = nodes[size_t(lanes[k])];
        if (lane.live == 0) continue;
        setLane(index, k, lanes[k], lane.count > 0 ? ~leafFor(lanes[k]) : quadFor(lanes[k]));
    }
    return index;
}

void StaticBounds::Tree::setLane(int quad, int lane, int node, int child) {
    const Node& n = nodes[size_t(node)];
    quads[size_t(quad)].set(lane, n.lo, n.hi, child, n.live > 0);
}

// Depth first: a node's first child follows it, `second` names the other. Items split where the
// surface area heuristic finds the two halves cheapest to meet (each half's summed half surface
// area times its items): scenery either side of a road then parts from the road first, so a
// line test along a lane seldom looks at it. Past kMaxAreaDepth levels, or when every centre
// coincides, the items split at their median instead, which keeps the tree within the walk's
// stack.
int StaticBounds::Tree::split(int first, int count, int depth) {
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
    int mid = depth < kMaxAreaDepth ? areaSplit(first, count) : -1;
    if (mid < 0) {
        mid = first + count / 2;
        const btVector3 size = hi - lo;
        const int axis = size.maxAxis();
        std::nth_element(items.begin() + first, items.begin() + mid, items.begin() + first + count,
                         [axis](const Item& a, const Item& b) { return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis]; });
    }
    split(first, mid - first, depth + 1);
    const int second = split(mid, first + count - mid, depth + 1);
    nodes[size_t(index)].second = second;
    return index;
}

// Bins the items' centres along each axis and returns where the cheapest split puts the second
// half, after partitioning them so; -1 when no axis separates any centres.
int StaticBounds::Tree::areaSplit(int first, int count) {
    btVector3 cmin = items[size_t(first)].lo + items[size_t(first)].hi, cmax = cmin;
    for (int i = first + 1; i < first + count; ++i) {
        const btVector3 c = items[size_t(i)].lo + items[size_t(i)].hi;
        cmin.setMin(c);
        cmax.setMax(c);
    }
    struct Bin {
        btVector3 lo, hi;
        int count = 0;
    };
    float bestCost = 0;
    int bestAxis = -1, bestBin = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = cmax[axis] - cmin[axis];
        if (!(extent > 0)) continue;
        Bin bins[kAreaBins];
        const float scale = float(kAreaBins) / extent;
        for (int i = first; i < first + count; ++i) {
            const Item& it = items[size_t(i)];
            Bin& b = bins[std::min(kAreaBins - 1, int((it.lo[axis] + it.hi[axis] - cmin[axis]) * scale))];
            widen(b.lo, b.hi, it.lo, it.hi, b.count++ == 0);
        }
        // Cost of the items of bins 0..k on one side and the rest on the other.
        float leftArea[kAreaBins];
        int leftCount[kAreaBins];
        btVector3 l(0, 0, 0), h(0, 0, 0);
        int n = 0;
        for (int k = 0; k < kAreaBins - 1; ++k) {
            if (bins[k].count > 0) {
                widen(l, h, bins[k].lo, bins[k].hi, n == 0);
                n += bins[k].count;
            }
            leftArea[k] = n > 0 ? halfArea(h - l) : 0;
            leftCount[k] = n;
        }
        n = 0;
        for (int k = kAreaBins - 1; k > 0; --k) {
            if (bins[k].count > 0) {
                widen(l, h, bins[k].lo, bins[k].hi, n == 0);
                n += bins[k].count;
            }
            const int left = leftCount[k - 1];
            if (left == 0 || n == 0) continue;
            const float cost = leftArea[k - 1] * float(left) + halfArea(h - l) * float(n);
            if (bestAxis < 0 || cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestBin = k;  // bins k.. go second
            }
        }
    }
    if (bestAxis < 0) return -1;
    const float scale = float(kAreaBins) / (cmax[bestAxis] - cmin[bestAxis]);
    auto second = std::partition(items.begin() + first, items.begin() + first + count, [&](const Item& it) {
        return std::min(kAreaBins - 1, int((it.lo[bestAxis] + it.hi[bestAxis] - cmin[bestAxis]) * scale)) < bestBin;
    });
    return int(second - items.begin());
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
