#pragma once
// The scene-key reference, generated from the component registrations: for every component
// type its keys with what they take and their defaults, its run-time state in the dump and its
// bindable operations. `tetherline --list-components` prints it; docs/scene-keys.md is a copy
// that a test keeps equal to it.
#include <string>

namespace tether {

std::string SceneKeyReference();

}  // namespace tether
