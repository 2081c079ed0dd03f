// The eighteen player car body models, registered as prefabs "hazirarabalarprefabslar/araba" + N
// (N = 1..18). Each model is a body without wheels, placed by the car assembly at its row's body
// offset, so its geometry is authored in the car's frame minus that offset. The paintable body is
// the one object tagged "oyundakiarabalar"; its material carries _Color, _SpecColor, _ReflectColor.
#pragma once
#include <string>

#include "engine/core/core.h"

namespace assets {

void registerCars();
std::string carPrefabName(int carNumber);  // "hazirarabalarprefabslar/araba" + N
// A short description of the car's kind ("hatchback", "estate", ...), for menus and tests.
const char* carKind(int carNumber);

}  // namespace assets
