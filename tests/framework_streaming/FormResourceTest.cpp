// Form descriptions embedded in the test program as RCDATA resources.
#include <gtest/gtest.h>
#include "StreamingFixture.h"

using namespace streaming_test;

TEST(FormResource, ReadsAnEmbeddedDescriptionByName)
{
    TResourceBaseForm form;
    ReadComponentRes("TRESOURCEBASEFORM", &form);
    EXPECT_EQ(form.Name(), "ResourceBaseForm");
    EXPECT_EQ(form.Caption, "Embedded");
    ASSERT_NE(form.Button1, nullptr);
    EXPECT_EQ(form.Button1->Caption(), "Base button");
    EXPECT_EQ(form.Button1->Buddy(), form.Button2);
}

TEST(FormResource, MissingResourceRaises)
{
    TTestForm form;
    EXPECT_THROW(ReadComponentRes("TNOSUCHFORM", &form), EResNotFound);
}

TEST(FormResource, InheritedFormReadsItsAncestorsDescriptionFirst)
{
    Log.clear();
    TResourceForm form;
    ASSERT_TRUE(InitInheritedComponent(&form, ClassInfoOf<TTestForm>()));
    EXPECT_EQ(form.Name(), "ResourceForm");
    EXPECT_EQ(form.Caption, "Embedded"); // from the base description
    // The derived description changes the base's button instead of making another.
    ASSERT_NE(form.Button1, nullptr);
    EXPECT_EQ(form.Button1->Caption(), "Changed");
    EXPECT_EQ(form.Button1->Width(), 90); // from the base, kept
    ASSERT_NE(form.Extra, nullptr);
    EXPECT_EQ(form.Extra->Buddy(), form.Button1);
    EXPECT_EQ(form.ComponentCount(), 3);
    // One Loaded for each, after both descriptions.
    EXPECT_EQ(form.loadedCalls, 1);
    EXPECT_EQ(form.Button1->loadedCalls, 1);
    EXPECT_EQ(Log.back(), "loaded Extra");
}

TEST(FormResource, ClassWithoutResourceReadsNothing)
{
    TTestForm form;
    EXPECT_FALSE(InitInheritedComponent(&form, ClassInfoOf<TComponent>()));
    EXPECT_EQ(form.loadedCalls, 0);
}
