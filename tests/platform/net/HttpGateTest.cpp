// Requests held while the game boots: they wait, start once released, and a cancel ends the
// wait at once without anything being sent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/Http.h"
#include "support/ConfigServer.h"
#include "support/TempDir.h"

namespace tv {
namespace {

using namespace std::chrono_literals;

struct HttpGateTest : ::testing::Test {
  test::TempDir dir;
  // Declared after dir because it is built from dir.path; members are destroyed in reverse, so the
  // folder outlives the server.
  test::ConfigServer server{dir.path, "{}"};
  HttpRequest request;
  HttpGateTest() {
    request.url = server.address() + "/held";
    request.timeoutMs = 2000;
  }
  ~HttpGateTest() override { ReleaseHttpRequests(); }  // never leave the process held
};

TEST_F(HttpGateTest, HeldRequestStartsOnlyOnceReleased) {
  HoldHttpRequests();
  HttpResponse response;
  // Read here while the client thread may be writing it, hence atomic. response needs no such
  // care, as it is read only after join.
  std::atomic<bool> done{false};
  std::thread client([&] {
    response = HttpPerform(request);
    done = true;
  });
  // Time for a request that ignored the hold to reach the server; without it the two checks below
  // could pass too early.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(done);
  EXPECT_EQ(server.CountRequests("/held"), 0);
  ReleaseHttpRequests();
  client.join();
  EXPECT_TRUE(response.Answered()) << response.error;
  EXPECT_EQ(server.WaitForRequests("/held", 1), 1);
}

TEST_F(HttpGateTest, CancelEndsAHeldRequestAtOnceWithNothingSent) {
  HoldHttpRequests();
  HttpCancel cancel;
  HttpResponse response;
  std::thread client([&] { response = HttpPerform(request, &cancel); });
  // Gives the client thread time to enter the wait, so that the cancel normally meets a request
  // already held.
  std::this_thread::sleep_for(50ms);
  cancel.Cancel();
  client.join();
  EXPECT_FALSE(response.Answered());
  EXPECT_EQ(response.status, 0);
  EXPECT_EQ(response.error, "cancelled before it started");
  // Lifting the hold after the cancel shows that the request was dropped and not merely left
  // waiting to be sent.
  ReleaseHttpRequests();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server.CountRequests("/held"), 0);
}

TEST_F(HttpGateTest, RequestsRunAtOnceWhenNothingHoldsThem) {
  HttpResponse response = HttpPerform(request);
  EXPECT_TRUE(response.Answered()) << response.error;
  EXPECT_EQ(server.WaitForRequests("/held", 1), 1);
}

}  // namespace
}  // namespace tv
