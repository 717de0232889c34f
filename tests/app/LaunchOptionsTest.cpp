#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

TEST(LaunchOptions, Placeholder) {
    EXPECT_TRUE(true);
}
