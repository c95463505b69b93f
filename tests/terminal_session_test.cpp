#include "platform/host/terminal_session.h"

#include <gtest/gtest.h>

#include <csignal>

namespace dirka {
namespace {

extern "C" void ownHandler(int) {}

// The session hands every signal back as it found it: one left ignored (nohup) must stay ignored
// while the printer job runs after the session, and a handler of the caller comes back too.
TEST(TerminalSessionTest, EndingTheSessionRestoresTheSignalsAsFound) {
  const auto hangUp = std::signal(SIGHUP, SIG_IGN);
  const auto terminate = std::signal(SIGTERM, ownHandler);
  beginTerminalSession(false, "");
  EXPECT_EQ(std::signal(SIGHUP, SIG_IGN), SIG_IGN) << "an ignored signal is left alone";
  endTerminalSession();
  EXPECT_EQ(std::signal(SIGHUP, hangUp), SIG_IGN);
  EXPECT_EQ(std::signal(SIGTERM, terminate), ownHandler);
}

}  // namespace
}  // namespace dirka
