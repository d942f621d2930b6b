/*
 * Describes a type that has no fields to register.
 */
#include "game/player/FlyingChar.h"

#include "engine/core/Reflection.h"

void FlyingChar::Describe(engine::TypeBuilder<FlyingChar>&) {}
