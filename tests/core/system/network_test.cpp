#include <gtest/gtest.h>

#include "engine/core/system/network.h"
#include "tests/core/core_test_support.h"

namespace {

class NetworkTest : public core_test::LogFixture {};

TEST_F(NetworkTest, WithNetworkingOffTheStepsDoNothing) {
  EXPECT_EQ(0, PumpNetworkMessages(1));
  EXPECT_EQ(0, PumpNetworkMessages(0));
  EXPECT_EQ(0, EndNetwork());
  char buffer[4] = {};
  EXPECT_EQ(-1, AcceptNetWork());
  EXPECT_EQ(-1, RecvSocket(0, buffer, 4));
  EXPECT_EQ(-1, SendSocket(0, buffer, 4));
  EXPECT_EQ("", LogText());  // the end step logs nothing while networking is off
}

TEST_F(NetworkTest, ASocketEventWithoutAConnectionIsLoggedAndIgnored) {
  EXPECT_EQ(0, OnSocketMessage(nullptr, kSocketEventMessage, 1234, 1));
  const auto lines = LogLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("通信エラー No.1", core_test::WithoutPrefix(lines[0]));
}

}  // namespace
