#include "render/float_exceptions.h"

#include <fenv.h>

#include <cmath>

#include <gtest/gtest.h>

namespace nuvek {
namespace {

// feenableexcept / fegetexcept are glibc extensions, used here only to observe the mask.
class FloatExceptions : public ::testing::Test {
 protected:
  void TearDown() override { fedisableexcept(FE_ALL_EXCEPT); }
};

TEST_F(FloatExceptions, SaveMasksAndRestoreBringsTheOldMaskBack) {
  feenableexcept(FE_DIVBYZERO | FE_INVALID);
  SaveAndMaskFloatExceptions();
  EXPECT_EQ(fegetexcept(), 0);
  volatile float Zero = 0.0f;
  volatile float Result = 1.0f / Zero;  // would trap if unmasked
  EXPECT_TRUE(std::isinf(Result));
  RestoreFloatExceptions();
  EXPECT_EQ(fegetexcept(), FE_DIVBYZERO | FE_INVALID);
}

TEST_F(FloatExceptions, FlagsRaisedInsideAreDroppedAndEarlierFlagsComeBack) {
  for (bool Unmasked : {false, true}) {
    if (Unmasked) feenableexcept(FE_OVERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile float One = 1.0f;
    volatile float Third = One / 3.0f;  // raises the inexact flag
    (void)Third;
    SaveAndMaskFloatExceptions();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << Unmasked;
    volatile float Zero = 0.0f;
    volatile float Result = 1.0f / Zero;
    EXPECT_TRUE(std::isinf(Result));
    EXPECT_EQ(fegetexcept(), 0);
    RestoreFloatExceptions();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT) << Unmasked;
    EXPECT_EQ(fegetexcept(), Unmasked ? FE_OVERFLOW : 0);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

TEST_F(FloatExceptions, NestingBeyondSixteenStillMasksAndUnwindsTheSaved) {
  feenableexcept(FE_OVERFLOW);
  for (int I = 0; I < 17; ++I) SaveAndMaskFloatExceptions();
  EXPECT_EQ(fegetexcept(), 0);
  // The seventeenth save stored nothing, so the sixteenth pop reaches the outermost mask.
  for (int I = 0; I < 15; ++I) RestoreFloatExceptions();
  EXPECT_EQ(fegetexcept(), 0);
  RestoreFloatExceptions();
  EXPECT_EQ(fegetexcept(), FE_OVERFLOW);
  RestoreFloatExceptions();  // empty stack: nothing changes
  EXPECT_EQ(fegetexcept(), FE_OVERFLOW);
}

}  // namespace
}  // namespace nuvek
