// Casters that misbehave: error pages that mention "OK", status lines that
// trickle in, casters that restart under a running stream, and what goes
// out on the wire for names beyond ASCII.
#include "app/StreamingFixture.h"
#include "support/ScriptedCaster.h"

using testing_support::CasterScript;
using testing_support::ScriptedCaster;

namespace {

constexpr wchar_t kClosedWithoutReply[] = L"ERROR: Server closed the connection without a reply.";

}  // namespace

class HostileCasterTest : public StreamingTest {};

TEST_F(HostileCasterTest, TheFirstReplyIsJudgedByItsStatusLineOnceItHasArrived) {
  const struct {
    const char* legend;
    CasterScript script;
    std::wstring statusStart;  // empty: the stream is accepted and "DATA" reaches the receiver
  } cases[] = {
      {"error page whose header says OK", {{"HTTP/1.1 404 Not Found\r\nServer: OKCaster\r\n\r\n<p>OK</p>"}},
       L"HTTP/1.1 404 Not Found"},
      {"server error", {{"HTTP/1.1 503 Service Unavailable\r\n\r\n"}}, L"HTTP/1.1 503"},
      {"closed without a word", {{}}, kClosedWithoutReply},
      {"status line a few bytes at a time", {{"IC", "Y 2", "00 O", "K\r", "\nDATA"}, true}, L""},
      {"HTTP header split in its code", {{"HTTP/1.0 2", "00 OK\r\nContent-Type: gnss/data\r\n\r\nDATA"}, true}, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.legend);
    ScriptedCaster caster({c.script});
    Configure(caster.port(), "", /*output=*/0);
    ReceiverReader reader(pty);
    CFieldcastDlg dlg;
    std::wstring status;
    if (c.statusStart.empty()) {
      display.Do([&] { dlg.NotifyCommand(IDC_START, 0); })
          .WaitUntil([&] { return reader.Bytes().find("DATA") != std::string::npos; })
          .Do([&] { status = Status(dlg); })
          .Key(VK_F1)
          .Key(VK_F1);
    } else {
      display.Do([&] { dlg.NotifyCommand(IDC_START, 0); })
          .WaitUntil([&] { return dlg.m_bRunning == 0; })
          .Do([&] { status = Status(dlg); })
          .Key(VK_F1);
    }
    dlg.DoModal();
    if (c.statusStart.empty()) {
      EXPECT_EQ(reader.Bytes(), "DATA");  // no byte of the header reaches the receiver
    } else {
      EXPECT_EQ(status.rfind(c.statusStart, 0), 0u) << testing::PrintToString(status);
      EXPECT_EQ(reader.Bytes(), "");
    }
  }
}

// Casters restart: for a while they accept and drop connections or answer
// 5xx. During a reconnection that is one more failed attempt, not the end;
// a refusal of the credentials still ends the run.
TEST_F(HostileCasterTest, ARestartingCasterIsRetriedWhileAttemptsLast) {
  const CasterScript accepted{{"ICY 200 OK\r\nFIRST"}};
  const struct {
    const char* legend;
    std::vector<CasterScript> scripts;
    std::string received;
    int connections;
    std::wstring finalStatus;  // empty: still streaming
  } cases[] = {
      {"drop, then server error, then back",
       {accepted, {{}}, {{"HTTP/1.1 503 Service Unavailable\r\n\r\n"}}, {{"ICY 200 OK\r\nSECOND"}, true}},
       "FIRSTSECOND", 4, L""},
      {"credentials refused", {accepted, {{"HTTP/1.0 401 Unauthorized\r\n\r\n"}}}, "FIRST", 2,
       L"Adjust User-ID and Password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.legend);
    ScriptedCaster caster(c.scripts);
    Configure(caster.port(), "", /*output=*/0, /*attempts=*/5, /*interval=*/1);
    ReceiverReader reader(pty);
    CFieldcastDlg dlg;
    std::wstring status;
    int attemptsLeft = 0;
    display.Do([&] { dlg.NotifyCommand(IDC_START, 0); })
        .WaitUntil([&] {
          return c.finalStatus.empty() ? reader.Bytes() == c.received : dlg.m_bRunning == 0;
        })
        .Do([&] {
          status = Status(dlg);
          attemptsLeft = dlg.m_nAttemptsLeft;
        })
        .Key(VK_F1)
        .Key(VK_F1);
    dlg.DoModal();
    EXPECT_EQ(reader.Bytes(), c.received);
    EXPECT_EQ(caster.Connections(), c.connections);
    if (c.finalStatus.empty()) {
      EXPECT_EQ(attemptsLeft, 5);  // the accepted stream restored the attempts
    } else {
      EXPECT_EQ(status, c.finalStatus);
    }
  }
}

TEST_F(HostileCasterTest, NamesBeyondAsciiGoOutAsUtf8) {
  ScriptedCaster caster({{{"ICY 200 OK\r\n"}, true}});
  // GNSS.ini and the table are UTF-8: mount point "Mü€", user "Jürgen", password "päß".
  dir.Write("GNSS.ini", testing_support::SettingsIni{.caster = testing_support::LocalCaster(caster.port()),
                                                     .credentials = "J\xC3\xBCrgen:p\xC3\xA4\xC3\x9F", .attempts = 1,
                                                     .mountPoint = "M\xC3\xBC\xE2\x82\xAC"}.Text());
  dir.Write("sourcetable.dat", testing_support::OneStreamTable(kEntry, "M\xC3\xBC\xE2\x82\xAC"));
  CFieldcastDlg dlg;
  display.Do([&] { dlg.NotifyCommand(IDC_START, 0); })
      .WaitUntil([&] { return caster.Connections() > 0; })
      .Key(VK_F1)
      .Key(VK_F1);
  dlg.DoModal();
  const std::vector<std::string> requests = caster.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].rfind("GET /M\xC3\xBC\xE2\x82\xAC HTTP/1.0\r\n", 0), 0u) << requests[0];
  // Base64 of the UTF-8 bytes 4A C3 BC 72 67 65 6E 3A 70 C3 A4 C3 9F.
  EXPECT_NE(requests[0].find("\r\nAuthorization: Basic SsO8cmdlbjpww6TDnw==\r\n"), std::string::npos) << requests[0];
}
