/*
 * Assembles the chosen car while the scene wakes: wheels, body model, collider, accessories,
 * engine sound and paint. awake() reads the car number and colour from the save, and fillTables()
 * copies that car's row into two static arrays. The wheel, body, collider and accessory steps take
 * their positions and sizes from those arrays, not from the row, so the tables must be filled
 * first. Sound and model are looked up by car number instead, and a missing scene object makes its
 * step do nothing while the others carry on.
 */
#include "game/world/surucuaracayarlama.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"

namespace world {
using namespace engine;

namespace {
// Wheels (FR, RR, RL, FL as x, z), box centre, box size, body offset, low pair, high pair.
const CarRow kRows[kCarCount] = {
    {{{0.69f, 1.641f}, {0.69f, -1.293f}, {-0.69f, -1.293f}, {-0.69f, 1.18f}}, {0, 0.54f, 0.15f}, {1.68f, 0.75f, 4.23f}, {0, 0.09f, 0}, {-0.461f, 0.357f, -1.817f}, {-0.54f, 0.879f, -1.993f}},
    {{{0.708f, 1.258f}, {0.708f, -1.32f}, {-0.708f, -1.32f}, {-0.708f, 1.258f}}, {0, 0.54f, 0.03f}, {1.68f, 0.75f, 4.04f}, {0, 0.86f, 0.019f}, {-0.509f, 0.325f, -1.856f}, {-0.529f, 0.961f, -2.069f}},
    {{{0.77f, 1.47f}, {0.77f, -1.33f}, {-0.77f, -1.33f}, {-0.77f, 1.47f}}, {0, 0.54f, -0.03f}, {1.88f, 0.75f, 4.61f}, {0, 0.061f, -0.03f}, {-0.532f, 0.336f, -2.166f}, {-0.595f, 0.875f, -2.34f}},
    {{{0.79f, 1.383f}, {0.79f, -1.33f}, {-0.79f, -1.33f}, {-0.79f, 1.383f}}, {0, 0.54f, 0.03f}, {1.91f, 0.75f, 4.39f}, {0, 0, 0.06f}, {-0.614f, 0.383f, -2.113f}, {-0.567f, 0.935f, -2.23f}},
    {{{0.76f, 1.641f}, {0.76f, -1.117f}, {-0.748f, -1.117f}, {-0.748f, 1.641f}}, {0, 0.54f, 0.15f}, {1.68f, 0.75f, 4.23f}, {0, 0.79f, 0.16f}, {-0.58f, 0.319f, -1.94f}, {-0.639f, 0.898f, -2.164f}},
    {{{0.82f, 1.323f}, {0.82f, -1.33f}, {-0.82f, -1.33f}, {-0.82f, 1.323f}}, {0, 0.54f, -0.04f}, {1.94f, 0.75f, 4.2f}, {0, 0.05f, 0.028f}, {-0.39f, 0.346f, -2.077f}, {-0.567f, 0.753f, -2.311f}},
    {{{0.84f, 1.303f}, {0.84f, -1.486f}, {-0.84f, -1.486f}, {-0.84f, 1.303f}}, {0, 0.54f, -0.04f}, {1.97f, 0.75f, 4.26f}, {0, 0.019f, -0.19f}, {-0.0979f, 0.415f, -2.205f}, {-0.397f, 0.851f, -2.254f}},
    {{{0.84f, 1.303f}, {0.9f, -1.468f}, {-0.9f, -1.468f}, {-0.84f, 1.303f}}, {0, 0.54f, -0.04f}, {2.09f, 0.75f, 4.26f}, {0, 0.062f, -0.05f}, {-0.151f, 0.371f, -2.145f}, {-0.635f, 0.851f, -2.254f}},
    {{{0.847f, 1.428f}, {0.847f, -1.28f}, {-0.847f, -1.28f}, {-0.847f, 1.428f}}, {0, 0.54f, 0.08f}, {2.03f, 0.75f, 4.32f}, {0, 0.669f, 0.173f}, {-0.118f, 0.25f, -2.004f}, {-0.631f, 0.851f, -2.217f}},
    {{{0.847f, 1.428f}, {0.854f, -1.28f}, {-0.863f, -1.28f}, {-0.847f, 1.428f}}, {0, 0.54f, 0.08f}, {2.03f, 0.75f, 4.32f}, {0, 0.685f, 0.198f}, {-0.6919f, 0.392f, -1.965f}, {-0.56399f, 0.91f, -2.161f}},
    {{{0.93f, 1.582f}, {0.973f, -1.28f}, {-0.973f, -1.28f}, {-0.93f, 1.582f}}, {0, 0.54f, 0.2f}, {2.26f, 0.75f, 4.29f}, {0, 0.05f, 0.319f}, {-0.134f, 0.299f, -2.016f}, {-0.609f, 0.874f, -2.085f}},
    {{{0.81f, 1.441f}, {0.85f, -1.272f}, {-0.86f, -1.272f}, {-0.81f, 1.441f}}, {0, 0.54f, 0.2f}, {2.01f, 0.75f, 4.29f}, {0, 0.01f, 0.16f}, {-0.648f, 0.43f, -1.882f}, {-0.609f, 0.874f, -2.08f}},
    {{{0.86f, 1.686f}, {0.9f, -1.067f}, {-0.9f, -1.067f}, {-0.85f, 1.686f}}, {0, 0.54f, 0.26f}, {2.12f, 0.75f, 4.41f}, {0, 0.099f, 0.478f}, {-0.084f, 0.564f, -1.96f}, {-0.609f, 0.874f, -2.055f}},
    {{{0.76f, 1.78f}, {0.76f, -1.24f}, {-0.748f, -1.24f}, {-0.748f, 1.78f}}, {0, 0.42f, 0.15f}, {2.01f, 0.6f, 4.86f}, {0, -0.26f, 0.2f}, {0.518f, 0.254f, -1.817f}, {-0.689f, 0.987f, -2.099f}},
    {{{0.8f, 1.67f}, {0.8f, -1.27f}, {-0.8f, -1.27f}, {-0.8f, 1.67f}}, {0, 0.54f, 0.52f}, {1.95f, 0.75f, 4.68f}, {0, 1.7f, 0.49f}, {0, 0.36f, -1.731f}, {-0.656f, 0.77f, -2.02f}},
    {{{0.794f, 2.03f}, {0.794f, -1.033f}, {-0.794f, -1.033f}, {-0.794f, 2.03f}}, {0, 0.54f, 0.37f}, {1.88f, 0.75f, 4.76f}, {0, 0.3f, 0.45f}, {-0.565f, 0.254f, -1.9f}, {-0.512f, 0.942f, -2.062f}},
    {{{0.666f, 1.869f}, {0.701f, -0.998f}, {-0.701f, -0.998f}, {-0.666f, 1.869f}}, {0, 0.54f, 0.37f}, {1.7f, 0.75f, 4.21f}, {0, 0.625f, 0.568f}, {0, 0.67f, -1.327f}, {-0.585f, 0.639f, -1.737f}},
    {{{0.86f, 1.56f}, {0.86f, -1.154f}, {-0.86f, -1.154f}, {-0.82f, 1.56f}}, {0, 0.54f, 0.18f}, {1.95f, 0.75f, 4.52f}, {0, 0.04f, 0.27f}, {-0.123f, 0.368f, -1.97f}, {-0.656f, 0.848f, -2.067f}},
};

// Writes x, y, z to three consecutive slots from `at`, which may be at most 18 in this 21-entry
// array.
void put(std::array<float, 21>& a, int at, Vec3 v) {
    a[at] = v.x;
    a[at + 1] = v.y;
    a[at + 2] = v.z;
}
// Takes a plain pointer so that it can read both tables, whose sizes differ. Nothing checks the
// range: `at` + 2 must still lie inside the table.
Vec3 get(const float* a, int at) { return {a[at], a[at + 1], a[at + 2]}; }
// Reflects a point across the car's centre plane, so a row needs to store one side only: car 1's
// low point at x = -0.461 gives its partner at x = 0.461.
Vec3 mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
}  // namespace

// Slots 0 to 11 hold the four wheel positions in the row's wheel order, 12 to 14 the box centre,
// 15 to 17 the box size and 18 to 20 the body offset. Being static, the table is shared by all
// instances and outlives each of them.
std::array<float, 21> surucuaracayarlama::arababilgileri{};
// Slots 0 to 2 hold the low accessory point, 3 to 5 the high one; shared in the same way.
std::array<float, 6> surucuaracayarlama::digerbilgiler{};

// Car numbers start at 1, so car 1 reads kRows[0]. Zero, negative numbers and numbers above
// kCarCount give null.
const CarRow* carRow(int n) { return n >= 1 && n <= kCarCount ? &kRows[n - 1] : nullptr; }

// Codes outside 1 to 9 give no colour, which paint() takes as leaving the material alone.
std::optional<Color> paintColour(int c) {
    switch (c) {
        case 1: return Color{1, 1, 1, 1};
        case 2: return Color{0, 0, 0, 1};
        case 3: return Color::fromBytes(212, 118, 0);
        case 4: return Color::fromBytes(212, 0, 153);
        case 5: return Color::fromBytes(240, 0, 0);
        case 6: return Color::fromBytes(96, 17, 233);
        case 7: return Color::fromBytes(13, 202, 219);
        case 8: return Color::fromBytes(24, 234, 104);
        case 9: return Color::fromBytes(197, 130, 12);
        default: return std::nullopt;
    }
}

void surucuaracayarlama::inspect(Inspector& in) const {
    in.field("kacinciaraba", kacinciaraba);
    in.field("arabarengi", arabarengi);
    in.field("arababilgileri", std::vector<float>(arababilgileri.begin(), arababilgileri.end()));
    in.field("digerbilgiler", std::vector<float>(digerbilgiler.begin(), digerbilgiler.end()));
    // The name is empty while no body is mounted.
    in.field("koyulanaraba", koyulanaraba ? koyulanaraba->name() : std::string());
}

void surucuaracayarlama::awake() {
    kamera1 = scene().findWithTag("MainCamera");
    kacinciaraba = save::readCarNumber(save::keys::kacinciaraba, kacinciaraba);
    arabarengi = save::readInt(save::keys::arabarengi, arabarengi, 1, 9);
    // Cars 14 and 15 alone get the special camera pose; car 16 keeps the scene's camera although
    // placeAccessories() groups it with them.
    if ((kacinciaraba == 14 || kacinciaraba == 15) && kamera1) {
        kamera1->transform().setLocalPosition(kSpecialCameraPos);
        kamera1->transform().setLocalRotation(Quat::euler(kSpecialCameraPitch, 0, 0));
    }
    fillTables();
    placeWheels();
    mountBody();
    sizeCollider();
    placeAccessories();
    startEngineSound();
    // Comes after mountBody() because it searches the scene for the body by tag.
    paint();
}

void surucuaracayarlama::fillTables() {
    // Clearing first keeps a previous car's values from lingering in the static tables. A number
    // without a row therefore leaves zeros, which the later steps apply as they are.
    arababilgileri.fill(0);
    digerbilgiler.fill(0);
    const CarRow* row = carRow(kacinciaraba);
    if (!row) return;
    // The row gives x and z only, and the height is the same for all wheels. For car 1, w = 1
    // fills slots 3 to 5 with 0.69, kWheelY and -1.293.
    for (int w = 0; w < 4; ++w) put(arababilgileri, w * 3, {row->wheels[w][0], kWheelY, row->wheels[w][1]});
    put(arababilgileri, 12, row->boxCenter);
    put(arababilgileri, 15, row->boxSize);
    put(arababilgileri, 18, row->bodyOffset);
    digerbilgiler = {row->lowPair.x, row->lowPair.y, row->lowPair.z,
                     row->highPair.x, row->highPair.y, row->highPair.z};
}

// The entries of lastikler must follow the table's order, front right, rear right, rear left,
// front left, or wheels land at the wrong corners.
void surucuaracayarlama::placeWheels() {
    for (int w = 0; w < 4; ++w)
        if (lastikler[w]) lastikler[w]->transform().setLocalPosition(get(arababilgileri.data(), w * 3));
}

void surucuaracayarlama::mountBody() {
    // The number becomes part of the resource name, so car 7 loads
    // "hazirarabalarprefabslar/araba7".
    koyulanaraba = Resources::instantiate("hazirarabalarprefabslar/araba" + std::to_string(kacinciaraba), scene());
    if (!koyulanaraba) return;  // no model for this number: the car drives without a body
    if (parentobject) koyulanaraba->transform().setParent(&parentobject->transform(), true);
    // Set after parenting, so the offset is measured in parentobject's space.
    koyulanaraba->transform().setLocalPosition(get(arababilgileri.data(), 18));
}

void surucuaracayarlama::sizeCollider() {
    if (!arabatemelobject) return;
    if (auto* box = arabatemelobject->getComponent<BoxCollider>()) {
        box->setCenter(get(arababilgileri.data(), 12));
        box->setSize(get(arababilgileri.data(), 15));
    }
}

// Objects 0 and 1, 2 and 3, and 4 and 5 form mirrored pairs. The first two pairs share the low
// point and the last uses the high one. Where the low x is 0, as for car 15, both objects of a low
// pair meet on the centre line at (0, 0.36, -1.731).
void surucuaracayarlama::placeAccessories() {
    const Vec3 low = get(digerbilgiler.data(), 0), high = get(digerbilgiler.data(), 3);
    const bool special = kacinciaraba >= 14 && kacinciaraba <= 16;
    auto place = [&](int i, Vec3 p) {
        if (digerobjeler[i]) digerobjeler[i]->transform().setLocalPosition(p);
    };
    // Cars 14 to 16 hide the first pair instead of placing it; objects 2 to 5 are still positioned
    // below.
    if (special) {
        for (int i : {0, 1})
            if (digerobjeler[i]) digerobjeler[i]->setActive(false);
    } else {
        place(0, low);
        place(1, mirrored(low));
    }
    place(2, low);
    place(3, mirrored(low));
    place(4, high);
    place(5, mirrored(high));
}

void surucuaracayarlama::startEngineSound() {
    if (!enginesoundobject) return;
    auto* src = enginesoundobject->getComponent<AudioSource>();
    if (!src) return;
    // The clip is assigned before play() so that the source starts with this car's sound.
    src->clip = Resources::loadClip("aracmotorsesleri/motorseslerihazir" + std::to_string(kacinciaraba));
    src->play();
}

void surucuaracayarlama::paint() {
    if (kacinciaraba > 13) return;  // cars 14 to 18 keep their model's colour
    const auto colour = paintColour(arabarengi);
    if (!colour) return;
    // The body is found by tag, not through koyulanaraba. The tagged object must carry the
    // MeshRenderer itself, since its children are not searched.
    GameObject* body = scene().findWithTag("oyundakiarabalar");
    if (!body) return;
    if (auto* r = body->getComponent<MeshRenderer>())
        if (auto m = r->material()) m->setColor("_Color", *colour);
}

}  // namespace world
