#include <gtest/gtest.h>

#include "ModuleContract.h"

extern "C" int GetBuildNumber();
extern "C" int GetBuildConfiguration();

TEST(KelmModule, ReportsItsBuild) {
  EXPECT_EQ(GetBuildNumber(), 497);
  EXPECT_EQ(GetBuildConfiguration(), Varnoth::ReleaseFinalMBCS);
}
