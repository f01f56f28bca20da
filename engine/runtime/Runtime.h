#pragma once

// Everything a behaviour usually needs.
#include "engine/runtime/Component.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
