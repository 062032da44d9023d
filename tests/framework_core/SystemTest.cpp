#include <gtest/gtest.h>
#include "System.h"

TEST(Exception, CarriesItsMessage)
{
    try {
        throw Exception("Invalid ZStream operation!");
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
    }
}
