#pragma once

// Registers every component type of the app, so templates and scenes can name them. Call it once
// before the first scene loads; calling it again does nothing.
void RegisterAppComponents();
