/*
 * Checks that a new client hides details and has width 0 in column 10, the last valid one, that a
 * set width is read back, and that indexes 11 and -1 raise an error naming the method.
 */
#include "data/parameters/parameter_client.h"

#include <gtest/gtest.h>

#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(ParameterClientTest, KeepsTheLayoutOfItsView) {
  TParameterClient client;
  EXPECT_FALSE(client.ShowDetails);
  EXPECT_EQ(client.GetColumnWidth(10), 0);
  client.SetColumnWidth(10, 75);
  EXPECT_EQ(client.GetColumnWidth(10), 75);
  EXPECT_EQ(test::MessageOf([&] { client.SetColumnWidth(11, 1); }),
            "TParameterClient.SetColumnWidth: index 11 out of range");
  EXPECT_EQ(test::MessageOf([&] { client.GetColumnWidth(-1); }),
            "TParameterClient.GetColumnWidth: index -1 out of range");
}

}  // namespace
}  // namespace tav
