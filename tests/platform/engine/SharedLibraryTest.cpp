// Libraries loaded at run time: functions found and called, and the two ways loading fails.
#include <gtest/gtest.h>

#include "platform/engine/SharedLibrary.h"

using Korvan::Engine::SharedLibrary;

TEST(SharedLibrary, FunctionsOfALoadedLibraryAreCalledAndAMissingOneIsTheError) {
    SharedLibrary maths("libm", "libm.so.6");
    double (*cosine)(double) = nullptr;
    maths.Resolve(cosine, "cos");
    // Checked after the first Resolve, because a function that is not found also turns Loaded to
    // false, as the second half shows.
    ASSERT_TRUE(maths.Loaded()) << maths.Error();
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    void (*missing)() = nullptr;
    maths.Resolve(missing, "no_such_function");
    // A second miss must not replace the error, which keeps naming the first.
    maths.Resolve(cosine, "another_missing_one");
    EXPECT_EQ(missing, nullptr);
    EXPECT_FALSE(maths.Loaded());
    EXPECT_EQ(maths.Error(), "libm.so.6 has no function no_such_function");  // the first one missing
}

TEST(SharedLibrary, ALibraryThatIsNotThereSaysWhichAndWhy) {
    SharedLibrary absent("PLplot", "libkorvan-absent.so.1");
    // Starts as a non-null value that is not called, so a null afterwards proves that Resolve
    // cleared it.
    void (*function)() = reinterpret_cast<void (*)()>(1);
    absent.Resolve(function, "anything");
    EXPECT_FALSE(absent.Loaded());
    EXPECT_EQ(function, nullptr);
    // rfind from position 0 matches at the start alone, so this tests the prefix.
    EXPECT_EQ(absent.Error().rfind("PLplot did not load: ", 0), 0u) << absent.Error();
    EXPECT_NE(absent.Error().find("libkorvan-absent.so.1"), std::string::npos) << absent.Error();
}
