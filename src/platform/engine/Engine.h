// Umbrella header for game components.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
