/*
 * Checks that the linked engine reports its version as exactly "0.1".
 */
#include <gtest/gtest.h>
namespace eng { const char* engineVersion(); }
TEST(Engine, Version) { EXPECT_STREQ(eng::engineVersion(), "0.1"); }
