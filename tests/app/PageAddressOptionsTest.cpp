#include "app/PageAddressOptions.h"

#include <gtest/gtest.h>

// The page's address asks for a language as the command line does; a tracking tag is left out.
TEST(PageAddressOptions, TakesTheLanguageAsTheCommandLineDoes) {
    const PageAddressArguments page = ArgumentsFromPageAddress("?lang=fr&seed=4&utm_source=x");
    ASSERT_TRUE(page.Ok()) << page.error;
    EXPECT_EQ(page.arguments, (std::vector<std::string>{"--lang", "fr", "--seed", "4"}));
    EXPECT_EQ(page.ignored.size(), 1u);
}
