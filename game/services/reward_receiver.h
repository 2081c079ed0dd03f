// Who a watched rewarded video pays. The run and the menu each implement RewardReceiver and hold
// their slot while they live: they take it at creation and clear it when they go. The ads
// controller pays whoever holds the slot it picks when the reward arrives, so a receiver that
// is gone is never reached; an empty slot drops the reward.
#pragma once

namespace rewards {

class RewardReceiver {
public:
    virtual void videoizlendiadmobad() = 0;  // one rewarded video watched to the end
protected:
    ~RewardReceiver() = default;
};

enum class Slot { Run, Menu };

// Puts r in the slot, replacing whoever held it; r must clear it before it is destroyed.
void setReceiver(Slot slot, RewardReceiver* r);
// Empties the slot if r still holds it; a newer receiver that took the slot keeps it.
void clearReceiver(Slot slot, const RewardReceiver* r);
// The slot's receiver, or null when it is empty.
RewardReceiver* receiver(Slot slot);

}  // namespace rewards
