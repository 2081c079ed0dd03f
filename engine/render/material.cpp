// Materials and the per-renderer material instance.
#include "engine/render/render.h"

namespace engine {

Material::Material(std::string n, Shader s, Color c) : name(std::move(n)), shader(s) {
    colors_["_Color"] = c;
    // The number is settled from the family given here. Assigning shader later leaves it as it is,
    // unless renderQueue is made negative so that queue() looks it up.
    if (s == Shader::Transparent) renderQueue = 3000;
    if (s == Shader::Sky) renderQueue = 1000;
}

int Material::queue() const {
    if (renderQueue >= 0) return renderQueue;
    switch (shader) {
        case Shader::Sky: return 1000;
        case Shader::Transparent: return 3000;
        default: return 2000;
    }
}

Color Material::getColor(const std::string& prop) const {
    auto it = colors_.find(prop);
    return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
}

void MeshRenderer::setSharedMaterial(MaterialPtr m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
    else sharedMaterials[0] = std::move(m);
    // The slot now holds a material others may share. Were the flag left set, material() would
    // hand it out as this renderer's own and edits would reach the other users.
    instanced_ = false;
}

MaterialPtr MeshRenderer::material() {
    if (instanced_ && !sharedMaterials.empty() && sharedMaterials[0]) return sharedMaterials[0];
    MaterialPtr own = sharedMaterials.empty() || !sharedMaterials[0]
                          ? std::make_shared<Material>("Default")
                          : std::make_shared<Material>(*sharedMaterials[0]);
    // Copying a material that is already an instance keeps one suffix, so "Body (Instance)" does
    // not grow a second.
    if (own->name.find(" (Instance)") == std::string::npos) own->name += " (Instance)";
    if (sharedMaterials.empty()) sharedMaterials.push_back(own);
    else sharedMaterials[0] = own;
    instanced_ = true;
    return own;
}

}  // namespace engine
