// What the garage's own components (the carousel, the car statistics) ask of the menu that holds
// them. The menu controller implements GarageHost and holds the slot from its creation until it
// goes, so the garage never knows the menu's class; with no host the carousel opens on car 1 and
// nothing can be bought.
#pragma once

namespace garage {

class GarageHost {
public:
    virtual int garageSelectedCar() const = 0;      // the car number selected, 1..18
    virtual void garageCarShown(int carNumber) = 0;  // the carousel now shows this car
    // The carousel opened on a car whose menu camera starts from the front view (cars 14, 15).
    virtual void garageOpenedOnFrontView() = 0;
    virtual bool garageOwnsCar(int carNumber) const = 0;  // car 1..18 is the player's
    virtual int garageMoney() const = 0;                  // the balance shown
    virtual void garageRefuse() = 0;                      // a purchase refused: the error cue
    virtual void garagePay(int price) = 0;                // a purchase made: cash cue, balance down
protected:
    ~GarageHost() = default;
};

// Puts h in the slot, replacing any host; h must clear it before it is destroyed.
void setHost(GarageHost* h);
// Empties the slot if h still holds it.
void clearHost(const GarageHost* h);
// The host, or null when none holds the slot.
GarageHost* host();

}  // namespace garage
