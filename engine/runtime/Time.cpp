/*
 * Forwards each call to the engine that Engine::Find() returns at that moment and keeps no state.
 * Without an engine, times, deltas and the frame count read 0, the scale reads 1, and setting it
 * does nothing.
 */
#include "engine/runtime/Time.h"

#include "engine/runtime/Engine.h"

namespace engine {

float Time::deltaTime() { auto* e = Engine::Find(); return e ? e->deltaTime() : 0.0f; }
float Time::unscaledDeltaTime() { auto* e = Engine::Find(); return e ? e->unscaledDeltaTime() : 0.0f; }
double Time::time() { auto* e = Engine::Find(); return e ? e->time() : 0.0; }
double Time::unscaledTime() { auto* e = Engine::Find(); return e ? e->unscaledTime() : 0.0; }
float Time::timeScale() { auto* e = Engine::Find(); return e ? e->timeScale() : 1.0f; }
void Time::SetTimeScale(float s) { if (auto* e = Engine::Find()) e->SetTimeScale(s); }
std::uint64_t Time::frameCount() { auto* e = Engine::Find(); return e ? e->frameCount() : 0; }
double Time::realtimeSinceStartup() { return unscaledTime(); }

}  // namespace engine
