// The per-level tables the splash scene gives the persistent services object: time limit and
// distance of every city (level) number, entry level - 1.
#pragma once
#include <vector>

namespace scenes {

// Time limit in seconds of each level; entry level - 1.
const std::vector<int>& levelSeconds();
// Distance in whole kilometres of each level (always positive); entry level - 1.
const std::vector<int>& levelKilometres();

}  // namespace scenes
