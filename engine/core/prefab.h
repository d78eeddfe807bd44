#pragma once
// A template ("prefab"): a named blueprint that builds a fresh object tree each time it is
// instantiated. Designer values live in the builder, which is plain code in scene/. The object
// pool keys on a template's identity, so templates are long-lived objects passed by reference.
#include <functional>
#include <string>

namespace eng {

class GameObject;

struct Prefab {
    std::string name;
    // Adds components and children to the new root (already named after the template) and sets
    // the root's own position and rotation. No component step runs during the build.
    std::function<void(GameObject&)> build;
};

}  // namespace eng
