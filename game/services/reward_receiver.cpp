/*
 * Non-owning pointers in a process-wide table sized for the two Slot values, so a third Slot needs
 * a larger array.
 */
#include "game/services/reward_receiver.h"

namespace rewards {
namespace {
RewardReceiver* held[2] = {nullptr, nullptr};  // indexed by Slot
}

void setReceiver(Slot slot, RewardReceiver* r) { held[int(slot)] = r; }

void clearReceiver(Slot slot, const RewardReceiver* r) {
    if (held[int(slot)] == r) held[int(slot)] = nullptr;
}

RewardReceiver* receiver(Slot slot) { return held[int(slot)]; }

}  // namespace rewards
