/*
 * Checks a list that keeps an object pointer beside each string: the indexes given on adding,
 * replacing in place, deleting, searching, and the refusal of indexes out of range. Each test
 * fills its own list, and the objects are locals of which only the addresses are compared.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Exception.h"
#include "platform/vcl/StringList.h"

namespace {

TEST(StringList, AddObjectGivesIndexesInOrder) {
    vcl::TStringList list;
    vcl::TObject a, b;
    EXPECT_EQ(list.AddObject("1", &a), 0);
    EXPECT_EQ(list.AddObject("2", &b), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(1), "2");
    EXPECT_EQ(list.Objects(0), &a);
    EXPECT_EQ(list.IndexOf("2"), 1);
    EXPECT_EQ(list.IndexOf("3"), -1);
    EXPECT_EQ(list.IndexOf(""), -1);
}

TEST(StringList, PutReplacesTheStringInPlaceAndKeepsTheObject) {
    vcl::TStringList list;
    vcl::TObject a, b;
    list.AddObject("1", &a);
    list.AddObject("2", &b);
    list.Put(0, "7");
    EXPECT_EQ(list.Strings(0), "7");
    EXPECT_EQ(list.Objects(0), &a);
    EXPECT_EQ(list.IndexOf("1"), -1);
    EXPECT_EQ(list.IndexOf("7"), 0);
}

TEST(StringList, DeleteClosesTheGap) {
    vcl::TStringList list;
    vcl::TObject a, b, c;
    list.AddObject("1", &a);
    list.AddObject("2", &b);
    list.AddObject("3", &c);
    // "3" and its object move together from index 2 to index 1.
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(1), "3");
    EXPECT_EQ(list.Objects(1), &c);
    EXPECT_EQ(list.IndexOfObject(&b), -1);
}

TEST(StringList, IndexesOutsideTheListRaise) {
    vcl::TStringList list;
    list.Add("x");
    // With one entry only index 0 is valid, so these are its nearest neighbours on both sides; the
    // count at the end shows that the refused deletes removed nothing.
    for (int index : {-1, 1}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(list.Strings(index), vcl::Exception);
        EXPECT_THROW(list.Objects(index), vcl::Exception);
        EXPECT_THROW(list.Put(index, "y"), vcl::Exception);
        EXPECT_THROW(list.Delete(index), vcl::Exception);
    }
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
