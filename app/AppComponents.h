#pragma once

// Registers every component type of the app that scenes and templates name, so that they can be
// loaded by name. Idempotent.
void RegisterAppComponents();
