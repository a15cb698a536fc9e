#include <gtest/gtest.h>

#include <cstring>

#include "net/Base64.h"
#include "net/NtripProtocol.h"
#include "net/NtripRequest.h"
#include "net/TCPSocket.h"
#include "support/ListeningSocket.h"

namespace {

using testing_support::ListeningSocket;

constexpr const char* kHeaderLines =
    "User-Agent: NTRIP Fieldcast Pocket PC/1.0.0\r\n"
    "Accept: */*\r\n"
    "Connection: close\r\n";

// What a caster receives, captured on a plain listening socket.
std::string SendAndCapture(const std::wstring& mountPoint, const std::wstring& credentials) {
  ListeningSocket listener;
  TCPSocket socket;
  EXPECT_TRUE(socket.Connect("127.0.0.1", listener.port()));
  EXPECT_TRUE(listener.Accept());
  std::wstring error;
  EXPECT_TRUE(BuildNtripRequest(socket, mountPoint, Base64Encode(std::wstring_view(credentials)), error));
  EXPECT_TRUE(socket.sendMsg());
  return listener.ReceiveUntil("\r\n\r\n");
}

TEST(NtripRequest, SendsExactlyTheWireBytes) {
  const struct {
    const wchar_t* mountPoint;
    const wchar_t* credentials;
    std::string expected;
  } cases[] = {
      {L"MP1", L"user:pass",
       std::string("GET /MP1 HTTP/1.0\r\n") + kHeaderLines + "Authorization: Basic dXNlcjpwYXNz\r\n\r\n"},
      {L"", L"user:pass",  // the source-table request: the bare path
       std::string("GET / HTTP/1.0\r\n") + kHeaderLines + "Authorization: Basic dXNlcjpwYXNz\r\n\r\n"},
      {L"MP1", L"", std::string("GET /MP1 HTTP/1.0\r\n") + kHeaderLines + "\r\n"},
      {L"", L"", std::string("GET / HTTP/1.0\r\n") + kHeaderLines + "\r\n"},
      {L"MP1", L":", std::string("GET /MP1 HTTP/1.0\r\n") + kHeaderLines + "Authorization: Basic Og==\r\n\r\n"},
      // Beyond ASCII the mount point and the credentials go out as UTF-8:
      // "J\u00fcrgen:p\u00e4\u00df" is 4A C3 BC 72 67 65 6E 3A 70 C3 A4 C3 9F.
      {L"M\u00fcnchen\u20ac", L"J\u00fcrgen:p\u00e4\u00df",
       std::string("GET /M\xC3\xBCnchen\xE2\x82\xAC HTTP/1.0\r\n") + kHeaderLines +
           "Authorization: Basic SsO8cmdlbjpww6TDnw==\r\n\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SendAndCapture(c.mountPoint, c.credentials), c.expected)
        << "mount '" << testing::PrintToString(std::wstring(c.mountPoint)) << "'";
  }
}

TEST(NtripRequest, BuildsIntoTheSocketBufferWithItsLength) {
  TCPSocket socket;
  std::wstring error;
  ASSERT_TRUE(BuildNtripRequest(socket, L"MP1", "", error));
  const std::string expected = std::string("GET /MP1 HTTP/1.0\r\n") + kHeaderLines + "\r\n";
  EXPECT_EQ(std::string(socket.m_buffer, static_cast<size_t>(socket.m_len)), expected);
  EXPECT_EQ(socket.m_buffer[socket.m_len], '\0');
  EXPECT_TRUE(error.empty());
}

TEST(NtripRequest, RefusesWhatWouldNotFitTheBuffer) {
  const std::string credentials = Base64Encode(std::wstring_view(L"user:pass"));
  const std::size_t fixed = NtripRequestBytes(L"", credentials).size();
  const std::size_t room = TCPSocket::kBufferSize - fixed;

  TCPSocket socket;
  std::wstring error;
  ASSERT_TRUE(BuildNtripRequest(socket, std::wstring(room, L'M'), credentials, error));
  EXPECT_EQ(socket.m_len, TCPSocket::kBufferSize);  // exactly full still fits
  EXPECT_EQ(socket.m_buffer[TCPSocket::kBufferSize], '\0');

  std::memcpy(socket.m_buffer, "previous", 9);
  socket.m_len = 8;
  EXPECT_FALSE(BuildNtripRequest(socket, std::wstring(room + 1, L'M'), credentials, error));
  EXPECT_EQ(error, ntrip::kRequestTooLongStatus);
  EXPECT_EQ(socket.m_len, 8);
  EXPECT_STREQ(socket.m_buffer, "previous");

  error.clear();
  EXPECT_FALSE(BuildNtripRequest(socket, L"MP1", std::string(1000, 'A'), error));  // credentials too long
  EXPECT_EQ(error, ntrip::kRequestTooLongStatus);
  EXPECT_FALSE(BuildNtripRequest(socket, std::wstring(5000, L'M'), "", error));
}

}  // namespace
