// Every key of the preferences store, by its stored name. Keys are case-sensitive; the game
// never deletes one. Types and missing-key defaults are given beside each key; "presence only"
// keys are written as int 1 and only tested with hasKey.
#pragma once
#include <string>

namespace save::keys {

// Progress and garage
inline constexpr const char money[] = "money";                          // int, 0
inline constexpr const char hangiarabalaracik[] = "hangiarabalaracik";  // string, car 1 owned only
inline constexpr const char arabarengi[] = "arabarengi";                // int, 1 white .. 9 yellow
inline constexpr const char kayitlidegerler[] = "kayitlidegerler";      // string, built-in table
inline constexpr const char kacinciharitaacik[] = "kacinciharitaacik";  // int, 1
inline constexpr const char kacincisehir[] = "kacincisehir";            // int, 0
inline constexpr const char kacinciharitaoynanan[] = "kacinciharitaoynanan";  // int, 0
inline constexpr const char hangibolumyuklenecek[] = "hangibolumyuklenecek";  // int, 3..7
inline constexpr const char kacinciaraba[] = "kacinciaraba";            // int, car number 1..18
inline constexpr const char multiplayeroyunmu[] = "multiplayeroyunmu";  // int, run mode
inline constexpr const char hangimulti[] = "hangimulti";                // int, 0 (thousands)
// The wager race's rival, as the matchmaking named it; "" races the standing second car.
inline constexpr const char multiplayerrakip[] = "multiplayerrakip";    // string, ""
inline constexpr const char topspeed[] = "topspeed";                    // int, whole km/h
inline constexpr const char kacvideo[] = "kacvideo";                    // int, 0
inline constexpr const char kacwheelfortune[] = "kacwheelfortune";      // int, 0
// The sector (1..16) a lucky-wheel spin will pay, written with the spin and set back to 0 with
// its payout, so a spin cut off before the wheel stops is paid at the next menu start.
inline constexpr const char wheelfortuneodul[] = "wheelfortuneodul";    // int, 0 none
// A run's money (its one-times amount) once the run can no longer be continued, written when
// the results show it and set back to 0 in the same write that pays the run; a game closed
// before that is paid this once at the next menu start. A run pays a unit for each 5 m and 15
// for a near miss or a second above the high speed, so no run comes near the limit: a value
// above it, negative or of another type was never written by the game and pays nothing.
// A won wager race's pot (twice the stake, at most 100 000 from the lobby's stakes) waits here
// too, from the finish until the result screen's count pays it.
inline constexpr const char bekleyenpara[] = "bekleyenpara";            // int, 0 none
inline constexpr int bekleyenparaMax = 10'000'000;
inline constexpr const char eskisistemsaati[] = "eskisistemsaati";      // string, "HH:mm:ss"
inline constexpr const char eskisistemtarihi[] = "eskisistemtarihi";    // string, "MM/dd/yyyy"
inline constexpr const char kacinciskybox[] = "kacinciskybox";          // int, 3
inline constexpr const char butunarabalaracildimi[] = "butunarabalaracildimi";  // presence only
inline constexpr const char kullanilanaraba[] = "kullanilanaraba";      // int, car index, 0

// Settings
inline constexpr const char muzikacikmi[] = "muzikacikmi";              // int, 1 on
inline constexpr const char sesacikmi[] = "sesacikmi";                  // int, 1 on
inline constexpr const char mSlider[] = "mSlider";                      // float, music volume
inline constexpr const char sSlider[] = "sSlider";                      // float, sounds volume
inline constexpr const char goruntukalitesiiyimi[] = "goruntukalitesiiyimi";  // int, 1 good
inline constexpr const char language[] = "language";                    // int, 0
inline constexpr const char kontrolsensor[] = "kontrolsensor";          // int, 0 touch, 1 tilt
// The player's own control settings (neutral while missing): tilt strength, the tilt taken as
// straight ahead, and the left-handed layout of the run's buttons.
inline constexpr const char egimhassasiyeti[] = "egimhassasiyeti";      // float, 1 (0.5..2)
inline constexpr const char egimmerkezi[] = "egimmerkezi";              // float, 0 g (-0.9..0.9)
inline constexpr const char solakmi[] = "solakmi";                      // int, 0 off, 1 mirrored

// Launch and menu hand-over
inline constexpr const char starttobeginmi[] = "starttobeginmi";        // int, 0
inline constexpr const char menukacincigiris[] = "menukacincigiris";    // int, 0
inline constexpr const char ilkacilis[] = "ilkacilis";                  // int, written 1
inline constexpr const char kacincireklam[] = "kacincireklam";          // int, written 2

// Presence-only rewards and purchases
inline constexpr const char rateyapildimi[] = "rateyapildimi";
inline constexpr const char facebookbutton[] = "facebookbutton";
inline constexpr const char youtubebutton[] = "youtubebutton";
inline constexpr const char removeadsmi[] = "removeadsmi";

// Purchases granted, one key per store transaction (int 1): a purchase the store delivers
// again (restored, re-sent after a crash) is answered without a second grant.
inline constexpr const char inappgrantedPrefix[] = "inappgranted.";
inline std::string inappgranted(const std::string& transactionId) { return inappgrantedPrefix + transactionId; }

// Per-car keys. Note the two bases: colours by car number (1..18), upgrades by car index (0..17).
inline constexpr const char aracrenkleriPrefix[] = "aracrenkleri";
inline constexpr const char kacincikademePrefix[] = "kacincikademe";
// "aracrenkleri" + car number: "aracrenkleri1" for car 1.
inline std::string aracrenkleri(int carNumber) { return aracrenkleriPrefix + std::to_string(carNumber); }
// "kacincikademe" + car index: "kacincikademe0" for car 1.
inline std::string kacincikademe(int carIndex) { return kacincikademePrefix + std::to_string(carIndex); }

}  // namespace save::keys
