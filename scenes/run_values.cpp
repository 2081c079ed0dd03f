/*
 * Holds the gear ratios in one shared table, built on first call.
 */
#include "scenes/run_values.h"

namespace scenes::playercar {

const std::vector<float>& gearRatios() {
    static const std::vector<float> ratios = {4.0f, 2.6f, 1.9f, 1.5f, 1.2f, 0.9f};
    return ratios;
}

}  // namespace scenes::playercar
