#pragma once

namespace engine {

// Registers the UI component types under their class names (the component registry calls it).
void RegisterGuiComponents();

}  // namespace engine
