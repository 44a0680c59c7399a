/*
 * Checks that a new entity is active and its world steps.
 */
#include <gtest/gtest.h>
#include "platform/engine/World.h"
using namespace Korvan::Engine;
TEST(Smoke, Builds) { World w; Entity* e = Entity::Create("a"); EXPECT_TRUE(e->ActiveInHierarchy()); w.Step(0.016f); }
