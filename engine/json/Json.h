#pragma once

// The JSON value tree, its reader and its writer.
#include "engine/json/Reader.h"
#include "engine/json/Value.h"
#include "engine/json/Writer.h"
