/*
 * Runs whole logins, stops and changes to offline against the drive simulator and compares the
 * telegrams sent, the status and the message boxes. A login goes in steps that build on each
 * other: open the port, ask for the version, read the firmware name at an address that depends on
 * the version, then read the password for users who need one. A test therefore sets the drive up
 * before the start and takes the requests after it. The texts of failed replies are tested apart,
 * with small language tables. Globals that a test points at its own locals have to be reset before
 * it ends.
 */
#include "device/vesk/vesk_service.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "comm/client/vesk_link_requests.h"
#include "comm/client/vesk_listener.h"
#include "comm/client/vesk_server_domain.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/memory/get_string_pattern.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/server/server_actor.h"
#include "comm/server/vesk_result.h"
#include "device/language/language_manager.h"
#include "device/language/program_languages.h"
#include "device/language/vendor_data.h"
#include "device/vesk/reply_error_text.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/text/format.h"
#include "script/composites/sl_dictionary.h"
#include "tests/device/vesk/vesk_service_fixture.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/vp1_drive.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// 6 + 10 + 16 characters make 32, the length 0x20 that ends the name's read request. The
// connection reports just "FW-1.2", so both the spaces and the FF bytes have to be cut off.
const std::string kFirmwareName = "FW-1.2" + std::string(10, ' ') + std::string(16, '\xFF');

class VeskServiceTest : public testing::Test, public test::VeskServiceFixture {
 protected:
  // The drive's layout: the version, address width 3 unless given, word size 2, two address
  // units per word.
  void SetDrive(uint8_t version, uint8_t address_width = 3) {
    sim::DriveLayout layout;
    layout.version = version;
    layout.address_width = address_width;
    // The second word, 0x2A, comes back as the service variable "DeviceType", "42" in decimal.
    layout.words = {0, 0x2A, 0, 0};
    line_.drive.SetLayout(layout);
  }
};

// One login: the drive's set-up, the user, what goes out, the status and the message box.
struct LoginCase {
  const char* name;
  std::function<void(sim::DriveModel&)> setup;
  std::string user;
  std::string password;
  std::map<std::string, std::string> variables;
  // In the order sent; empty when the login must not send the drive anything.
  Strings requests;
  TServiceStatus status;
  // Empty when no box may appear. The service's error text is compared with it too.
  std::string box;
  bool silent = false;  // the drive answers nothing: the start ends when the clock moves on
};

TEST_F(VeskServiceTest, LogsInByVersionFirmwareNameAndPassword) {
  const auto drive = [](uint8_t version, uint8_t width = 3) {
    return [version, width](sim::DriveModel& model) {
      sim::DriveLayout layout;
      layout.version = version;
      layout.address_width = width;
      model.SetLayout(layout);
      // The name lies at both addresses, so that one helper serves the versions that read it at
      // either. An address goes out low byte first: 0x200748 is seen as "48 07 20" and 0x300830 as
      // "30 08 30", each followed by the length 20.
      model.Memory().SetRam(0x200748, kFirmwareName);
      model.Memory().SetRam(0x300830, kFirmwareName);
      // These are the passwords of USER on version 0x20 ("C0 0C" in the request) and of SERVICE on
      // version 0x41 ("48 70"). Parameter 0x0CC5, which SERVICE reads on version 0x20, is left
      // unset on purpose: the failed read must lead to the message about incompatible firmware.
      model.Memory().SetParameter(0x0CC0, "u1");
      model.Memory().SetParameter(0x7048, "s2");
    };
  };
  // GUEST and the empty user log in without a password read; DEVELOPER is decided without one as
  // well. USER and SERVICE read a parameter that depends on the user and the version, and "User"
  // shows that case does not matter. Version 0x02 and address width 2 end the login after the
  // version request, so there USER starts even with an empty password. LoginData takes the place
  // of the version and firmware name requests, but not of the password read; a malformed one fails
  // before any telegram goes out.
  const LoginCase cases[] = {
      {"GUEST", drive(0x30, 4), "GUEST", "", {}, {"01", "30 48 07 00 A2 20"}, ssStarted, ""},
      {"empty user", drive(0x20), "", "", {}, {"01", "30 48 07 20 20"}, ssStarted, ""},
      {"USER", drive(0x20), "User", "u1", {},
       {"01", "30 48 07 20 20", "88 00 C0 0C"}, ssStarted, ""},
      {"SERVICE", drive(0x41), "SERVICE", "s3", {},
       {"01", "30 30 08 30 20", "15 00 48 70 10"}, ssError, "Wrong password!"},
      {"DEVELOPER", drive(0x20), "DEVELOPER", "dev-pw", {}, {"01", "30 48 07 20 20"}, ssStarted,
       ""},
      {"DEVELOPER, wrong", drive(0x20), "DEVELOPER", "dev-px", {}, {"01", "30 48 07 20 20"},
       ssError, "Wrong password!"},
      {"other user", drive(0x20), "OPERATOR", "", {}, {"01", "30 48 07 20 20"}, ssError,
       "Unknown login ID!"},
      {"version 43", drive(0x43), "GUEST", "", {}, {"01"}, ssError,
       "0x43: Unknown vesk protocol version!"},
      {"version 2", drive(0x02), "USER", "", {}, {"01"}, ssStarted, ""},
      {"width 2", drive(0x20, 2), "GUEST", "", {}, {"01"}, ssStarted, ""},
      {"width 7", drive(0x20, 7), "GUEST", "", {}, {"01"}, ssError,
       "VeskService: address width 7 of the drive is out of range (1 to 4)"},
      {"LoginData", drive(0x20), "GUEST", "", {{"LoginData", "030201FF"}}, {}, ssStarted, ""},
      {"LoginData, USER", drive(0x20), "USER", "u1", {{"LoginData", "030201FF"}},
       {"88 00 C0 0C"}, ssStarted, ""},
      {"LoginData, wrong", drive(0x20), "GUEST", "", {{"LoginData", "0302"}}, {}, ssError,
       "VeskService: LoginData '0302' is not eight hexadecimal digits"},
      {"B3",
       [&](sim::DriveModel& model) {
         drive(0x20)(model);
         // Set on top of the usual drive, so that the login flag is the only difference; the login
         // then ends at the version request.
         model.SetLoggedInElsewhere(true);
       },
       "GUEST", "", {}, {"01"}, ssError,
       "Login aborted! Another instance is already logged into this controller!"},
      {"C0 on the password", drive(0x20), "SERVICE", "s2", {},
       {"01", "30 48 07 20 20", "88 00 C5 0C"}, ssError,
       "Revuzaviz 2.5 cannot work with the firmware FW-1.2 of this controller.\r"
       "Please ask for an update at www.tavrio.example."},
      {"silence",
       [](sim::DriveModel& model) { model.SetSilent(true); }, "GUEST", "", {}, {"01"}, ssError,
       "The controller does not answer.\rCheck the cable, the port and the power of the "
       "controller.",
       true},
  };
  for (const LoginCase& c : cases) {
    SCOPED_TRACE(c.name);
    sim::DriveModel& model = line_.drive;
    // One simulator serves all cases, so whatever the case before has set is undone before this
    // one's set-up.
    model.SetLayout({});
    model.SetLoggedInElsewhere(false);
    model.SetSilent(false);
    c.setup(model);
    boxes_.clear();
    TakeRequests();
    TDevice& device = Create(c.user, c.password, c.variables);
    // Only the silent case lets the clock move, so in the others a missing answer shows up as a
    // start that does not end.
    ASSERT_TRUE(Start(device, c.silent));
    EXPECT_EQ(TakeRequests(c.requests.size()), c.requests);
    TVeskService& vesk = Vesk(device);
    EXPECT_EQ(vesk.GetServiceStatus(), c.status);
    EXPECT_EQ(vesk.IsOnline(), c.status == ssStarted);
    EXPECT_EQ(boxes_, c.box.empty() ? Strings{} : Strings{c.box});
    EXPECT_EQ(vesk.ErrorText(), c.box);
    // An open device is logged out and closed once, however the login ended.
    model.SetSilent(false);
    model.SetLoggedInElsewhere(false);
    // The clock stands still in this stop, so the drive has to be able to answer the logout; that
    // is why its silence is lifted first.
    ASSERT_TRUE(ShutDown(device));
    EXPECT_EQ(vesk.GetServiceStatus(), ssStopped);
    EXPECT_EQ(TakeRequests(), Strings{"02"});
    EXPECT_FALSE(vesk.Opened());
    // The next round creates a "BOX1" of its own.
    manager_.DestroyDevice(device);
  }
  // The port opens again.
  TDevice& device = Login("GUEST");
  EXPECT_EQ(Vesk(device).GetServiceStatus(), ssStarted);
  ASSERT_TRUE(ShutDown(device));
}


// Through a remote link the open waits for the link's connect; one that its host never answers
// ends the login with the link's fault, and no request goes out.
TEST_F(VeskServiceTest, ALoginThroughALinkThatCannotConnectEndsWithItsFault) {
  const auto loopback_socket = [] { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); };
  const int listener = loopback_socket();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The port in the address is still zero, so the system picks a free one; getsockname reads it
  // back for the link and for the expected text.
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), size), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  // Fills the listener's queue: no further connect is answered.
  const int queued = loopback_socket();
  ASSERT_EQ(connect(queued, reinterpret_cast<const sockaddr*>(&address), size), 0);
  const unsigned port = ntohs(address.sin_port);
  const TReplyTimeouts timeouts;
  const TVeskLinkRequests protocol("127.0.0.1", timeouts);
  TKxRemoteNode link;
  // The last argument limits the connect to 300 ms, the time the expected message names.
  link.Connect("22", std::to_string(port), "127.0.0.1", protocol, 300);
  // The domain has to be the number under which the link was connected, node 22, for the service's
  // messages to take that way.
  VeskServerDomain = 22;
  VeskServerLink = &link;
  TakeRequests();
  TDevice& device = Create("GUEST", "", {});
  // The result is checked only after the clean-up: a failed assertion leaves the test at once, and
  // the global would then still point at the local link.
  const bool ended = Start(device);
  VeskServerLink = nullptr;
  VeskServerDomain = 0;
  close(queued);
  close(listener);
  ASSERT_TRUE(ended);
  EXPECT_EQ(Vesk(device).GetServiceStatus(), ssError);
  EXPECT_EQ(boxes_, Strings{Format("The server cannot be reached: Remote link: node 22 cannot "
                                   "connect to 127.0.0.1:%u: no answer within 300 ms",
                                   port)});
  EXPECT_EQ(TakeRequests(), Strings{});
}

// The gateway answers the version request itself and carries no parameter reads.
TEST_F(VeskServiceTest, TheGatewayCarriesNoFirmwareNameOrPasswordRead) {
  sim::Vp1Drive first_generation;
  // The first-generation drive is put behind "COM2", and the device's port variable "OVP2"
  // replaces the fixture's "COM1".
  SetSerialDevicePath("COM2", first_generation.DevicePath());
  TDevice& device = Login("USER", "", {{"PortName", "OVP2"}});
  ASSERT_TRUE(Started());
  EXPECT_EQ(Vesk(device).GetServiceStatus(), ssStarted);
  EXPECT_EQ(Vesk(device).Layout().Version, 0x20);
  // USER starts with an empty password here, since neither the name nor the password can be read
  // this way.
  EXPECT_EQ(Vesk(device).FirmwareName(), "");
  ASSERT_TRUE(ShutDown(device, true));  // the logout gets no reply
  EXPECT_EQ(Vesk(device).GetServiceStatus(), ssStopped);
  // The path is not part of the fixture, so it must not go on naming a simulator that ends with
  // this test.
  SetSerialDevicePath("COM2", "");
}

TEST_F(VeskServiceTest, AGenerationFourDriveGetsTheStringParametersAndKeepsTheRest) {
  SetDrive(0x41);
  line_.drive.Memory().SetRam(0x300830, kFirmwareName);
  line_.drive.Memory().SetParameter(0x7044, "u1");
  // Created without being started, because the patterns have to be seen before the login changes
  // them.
  TDevice& device = Create("USER", "u1");
  const TVeskPatternSet& patterns = Vesk(device).Patterns();
  // The pointer is kept to compare it after the login: the same object must still be there, so the
  // login adds patterns 0x15 and 0x16 to the set and does not build it anew.
  const TGetStringPattern* string_read = patterns.Find<TGetStringPattern>(0x34);
  EXPECT_EQ(patterns.Find<TCustomPattern>(0x15), nullptr);
  ASSERT_TRUE(Start(device));
  EXPECT_EQ(TakeRequests(), (Strings{"01", "30 30 08 30 20", "15 00 44 70 10"}));
  TVeskService& vesk = Vesk(device);
  EXPECT_EQ(vesk.GetServiceStatus(), ssStarted);
  EXPECT_EQ(vesk.FirmwareName(), "FW-1.2");
  EXPECT_NE(patterns.Find<TCustomPattern>(0x15), nullptr);
  EXPECT_NE(patterns.Find<TCustomPattern>(0x16), nullptr);
  EXPECT_EQ(patterns.Find<TGetStringPattern>(0x34), string_read);
  // Service variables give numbers as decimal text: version 0x41 reads "65" and the flash base
  // 0x80000 reads "524288".
  EXPECT_EQ(vesk.GetServiceVar("VeskVersion"), "65");
  EXPECT_EQ(vesk.GetServiceVar("FlashBaseAddr"), "524288");
  EXPECT_EQ(vesk.GetServiceVar("MaxBufferSize"), "255");
  EXPECT_EQ(vesk.GetServiceVar("DeviceType"), "42");
  EXPECT_EQ(vesk.GetDeviceHandle(), 0u);
  EXPECT_EQ(vesk.GetAddressWidth(), 3);
  EXPECT_EQ(vesk.GetWordSize(), 2);
  EXPECT_EQ(vesk.GetAddressUnitsPerWord(), 2);
  ASSERT_TRUE(ShutDown(device));
}

TEST_F(VeskServiceTest, TheServiceVariablesTellScriptsTheMemoryLayout) {
  sim::DriveLayout layout;
  // Both values differ from the 2 and 2 that the other tests use, so fixed answers would not pass.
  layout.word_size = 4;
  layout.units_per_word = 1;
  line_.drive.SetLayout(layout);
  TDevice& device = Login("GUEST");
  ASSERT_TRUE(Started());
  EXPECT_EQ(Vesk(device).GetServiceVar("WordSize"), "4");
  EXPECT_EQ(Vesk(device).GetServiceVar("AddressUnitsPerWord"), "1");
  ASSERT_TRUE(ShutDown(device));
}

// Scripts say what a result means as the program's messages do; a name that holds no result is
// no variable of the service.
TEST_F(VeskServiceTest, TheServiceVariablesTellScriptsWhatAResultMeans) {
  TDevice& device = Login("GUEST");
  ASSERT_TRUE(Started());
  const TVeskService& vesk = Vesk(device);
  // The digits after the name are the result in decimal, so 143 stands for 0x8F and 178 for 0xB2.
  // The name itself is matched without regard to case.
  EXPECT_EQ(vesk.GetServiceVar("ResultText143"), GetDeviceErrorText(143));
  EXPECT_EQ(vesk.GetServiceVar("resulttext5"), GetDeviceErrorText(5));
  EXPECT_EQ(vesk.GetServiceVar("ResultText178"), "Time out: No response from controller");
  // Not accepted are a missing number, one above a byte's 255, trailing text, a sign and a leading
  // zero.
  for (const char* name : {"ResultText", "ResultText256", "ResultText1x", "ResultText-1",
                           "ResultText0143"}) {
    EXPECT_EQ(vesk.GetServiceVar(name), "") << name;
  }
  ASSERT_TRUE(ShutDown(device));
}

TEST_F(VeskServiceTest, AnUnsolicitedTelegramReachesTheListenersOfItsCodeOnly) {
  TDevice& device = Login("GUEST");
  ASSERT_TRUE(Started());
  Strings heard;
  // The 7 is a value of the listener's own that comes back with each message. The second listener
  // waits for another code and must stay unheard.
  TVeskListener events(0x8E, 7), others(0x8F);
  events.OnMessage = [&heard](const std::string& telegram, uint32_t user_value) {
    heard.push_back(test::Hex(telegram) + " " + std::to_string(user_value));
  };
  others.OnMessage = [&heard](const std::string&, uint32_t) { heard.push_back("other"); };
  events.Attach(Vesk(device));
  others.Attach(Vesk(device));
  // Attach has already put the listener in the list, so adding it directly is refused.
  EXPECT_EQ(test::MessageOf([&] { Vesk(device).AddListener(events); }),
            "TVeskService.AddListener: listener already in list");
  // Written to the line without a request before it, as a drive does that reports by itself.
  line_.line.WriteRaw(sim::PtyTransport::Frame(std::string("\x8E\x01\x02", 3)));
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&heard] { return !heard.empty(); }));
  EXPECT_EQ(heard, Strings{"8E 01 02 7"});
  ASSERT_TRUE(ShutDown(device));
  // The listeners outlive the device, so the connection has to let go of them when it is
  // destroyed, or they would keep a pointer to a service that is gone.
  manager_.DestroyDevice(device);
  RunReady();
  EXPECT_EQ(events.Service(), nullptr);  // detached as the connection went
}

TEST_F(VeskServiceTest, GoingOfflineLogsOutWhenAskedAndClosesTheDevice) {
  for (const bool with_logout : {true, false}) {
    SCOPED_TRACE(with_logout);
    TDevice& device = Login("GUEST");
    ASSERT_TRUE(Started());
    // Takes the login's telegrams away, so that only those of the change to offline are compared.
    TakeRequests();
    ASSERT_TRUE(ChangeToOffline(device, with_logout));
    TVeskService& vesk = Vesk(device);
    EXPECT_EQ(TakeRequests(), with_logout ? Strings{"02"} : Strings{});
    // Going offline is not a stop: the service stays started while it is no longer online and its
    // device is closed. The stop that follows therefore has no telegram left to send.
    EXPECT_EQ(vesk.GetServiceStatus(), ssStarted);
    EXPECT_FALSE(vesk.IsOnline());
    EXPECT_FALSE(vesk.Opened());
    ASSERT_TRUE(ShutDown(device));  // closed already
    EXPECT_EQ(TakeRequests(), Strings{});
    EXPECT_EQ(vesk.GetServiceStatus(), ssStopped);
    manager_.DestroyDevice(device);
    RunReady();
  }
}

TEST_F(VeskServiceTest, AnOfflineDeviceStartsAtOnceWithoutTheDrive) {
  TDevice& device = Login("GUEST", "", {}, "VeskOffline");
  ASSERT_TRUE(Started());
  EXPECT_EQ(Vesk(device).GetServiceStatus(), ssStarted);
  EXPECT_FALSE(Vesk(device).IsOnline());
  EXPECT_EQ(test::MessageOf([&] { Vesk(device).Kill(); }), "kill not implemented");
  ASSERT_TRUE(ShutDown(device));
  EXPECT_EQ(Vesk(device).GetServiceStatus(), ssStopped);
  // This looks at the drive's whole log and not at a portion of it, so it covers the start and the
  // stop together.
  EXPECT_TRUE(line_.drive.Requests().empty());
}

// The trace of debug channel 1 is on: every telegram is written to the debug log.
TEST_F(VeskServiceTest, NoDebugLineBoxOrVariableHoldsAPassword) {
  // The two differ in their last character only. The login thus fails after a real read, and a
  // search for the five characters they share finds either of them, even in part.
  const std::string drive_password = "Zq8#pW", typed_password = "Zq8#pX";
  line_.drive.Memory().SetParameter(0x0CC5, drive_password);
  TDevice& device = Login("SERVICE", typed_password);
  ASSERT_TRUE(Started());
  EXPECT_EQ(Vesk(device).GetServiceStatus(), ssError);
  ASSERT_TRUE(ShutDown(device));
  Strings texts = debug_.Lines();
  // The masked line shows that the trace was on and did record the password's answer; with an
  // empty log the search below would pass without proving anything.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& line) {
    return line.find("COM1 IN: 88 00 ** ** ** ** ** ** ") != std::string::npos;
  }));
  texts.insert(texts.end(), boxes_.begin(), boxes_.end());
  for (const char* name : {"Password", "UserName", "DeviceName"}) {
    // This includes reading the variable "Password" back, which must not give the typed text.
    texts.push_back(device.GetDeviceVar(name));
  }
  for (const char* name : {"FlashBaseAddr", "VeskVersion", "DeviceType", "ServiceStatus"}) {
    texts.push_back(Vesk(device).GetServiceVar(name));
  }
  for (const std::string& text : texts) {
    // Telegrams are logged as hexadecimal, so the characters are searched for in that form as well
    // as in plain text.
    for (const std::string& secret : {std::string("Zq8#p"), test::Hex("Zq8#p")}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
  }
}

// The texts of a failed reply name the table's keys and arguments; the language chosen has texts
// of its own for some.
TEST(ReplyErrorTextTest, TheTextsOfAFailedReplyGoByCodeAndPort) {
  const std::string kLoggedInElsewhere =
      "Login aborted! Another instance is already logged into this controller!";
  const std::string kTableHead =
      "FILETYPE;LANGUAGEDEFFILE\r\nFORMATVERSION;1\r\nKEY;COMMENT;LANGUAGE:English;"
      "LANGUAGE:German\r\n";
  TLanguageManager languages;
  // Only the first key has a German text. The others leave that column out, so choosing German
  // must give their English text.
  languages.LoadFromText(kTableHead +
                             "DeviceTimeOutStrRS;;RS;RS-de\r\nDeviceTimeOutStrCAN;;CAN\r\n"
                             "DeviceTimeOutStrETH;;ETH\r\nCANDeviceError;;node\r\n"
                             "IncompatibleFirmware;;%s|%s|%s\r\n",
                         "table");
  LanguageManager = &languages;
  TVendorData vendor;
  auto products = MakeRef<TSLDictionary>();
  products->SetString("ProgramName", "Revuzaviz");
  products->SetString("ProgramVersion", "2.5");
  vendor.Registry().Root().AddObject("ProductInfos", products.Get());
  auto company = MakeRef<TSLDictionary>();
  company->SetString("HomePage", "www.tavrio.example");
  vendor.Registry().Root().AddObject("CompanyInfos", company.Get());
  VendorData = &vendor;
  // The text depends on the result, the port and whether a password was being read. A time-out,
  // 0xB2, has a text for each kind of port, and "OVP2" counts as serial. 0xC0 speaks of the
  // firmware only for a password read and is otherwise a plain device error. 0x8F on "CAN" gets
  // the text of "CANDeviceError" appended, here "node". 0xB3 reads the same on either port, as its
  // text is not taken from this table.
  const struct {
    uint8_t result;
    const char* port;
    bool password_read;
    const char* language;
    std::string text;
  } cases[] = {
      {0xB2, "COM1", false, "English", "RS"},
      {0xB2, "COM1", false, "German", "RS-de"},
      {0xB2, "CAN", true, "German", "CAN"},
      {0xB2, "ETH", false, "English", "ETH"},
      {0xB2, "OVP2", false, "English", "RS"},
      {0xB3, "CAN", false, "English", kLoggedInElsewhere},
      {0xB3, "ETH", true, "English", kLoggedInElsewhere},
      {0xB4, "COM1", true, "English", "The link to the server 127.0.0.2 was closed"},
      {0xC0, "COM1", true, "English", "Revuzaviz 2.5|FW-1.2|www.tavrio.example"},
      {0xC0, "COM1", false, "English", "Device error: C0!\r"},
      {0x05, "COM1", true, "English", "Device error: 05!\r"},
      {0x8F, "CAN", false, "English", "Device error: 8F!\rnode"},
      {0xC0, "ETH", false, "English", "Device error: C0!\r"},
  };
  // A closed link names the server's host.
  test::CreateMessaging();
  // The text for 0xB4 is expected to name the host handed to Connect below.
  const TReplyTimeouts timeouts;
  const TVeskLinkRequests protocol("127.0.0.2", timeouts);
  TKxRemoteNode link;
  link.Connect("22", "8000", "127.0.0.2", protocol);  // where no server listens
  VeskServerLink = &link;
  for (const auto& c : cases) {
    ProgramLanguages.Language = c.language;
    EXPECT_EQ(ReplyErrorText(c.result, c.port, c.password_read, "FW-1.2"), c.text)
        << int{c.result} << " " << c.port << " " << c.language;
  }
  // The link is a local, so the global must not keep its address.
  VeskServerLink = nullptr;
  ProgramLanguages.Language = "English";

  // A table text that does not fit the arguments tells so.
  TLanguageManager broken;
  // The three arguments are texts, which "%d" cannot take. The mismatch must come out as a message
  // in place of the text, not end the call.
  broken.LoadFromText(kTableHead + "IncompatibleFirmware;;%d\r\n", "broken");
  LanguageManager = &broken;
  // A find result of 0 means that the text begins with this message; what follows it is left open.
  EXPECT_EQ(ReplyErrorText(0xC0, "COM1", true, "FW-1.2").find(
                "TLanguageManager.GetFormattedText: the text of key 'IncompatibleFirmware' does "
                "not fit its arguments"),
            0u);
  // Without the text of its key, the message names the code and the key.
  TLanguageManager sparse;
  // The key has a German text but an empty English one. German falls back to English, as seen
  // above, but English does not fall back to German.
  sparse.LoadFromText(kTableHead + "DeviceTimeOutStrRS;;;RS-de\r\n", "sparse");
  LanguageManager = &sparse;
  ProgramLanguages.Language = "German";
  EXPECT_EQ(ReplyErrorText(0xB2, "COM1", false, ""), "RS-de");
  ProgramLanguages.Language = "English";
  EXPECT_EQ(ReplyErrorText(0xB2, "COM1", false, ""), "Device error: B2! (DeviceTimeOutStrRS)");
  EXPECT_EQ(ReplyErrorText(0xB2, "ETH", false, ""), "Device error: B2! (DeviceTimeOutStrETH)");
  EXPECT_EQ(ReplyErrorText(0xC0, "COM1", true, "FW-1.2"),
            "Device error: C0! (IncompatibleFirmware)");
  LanguageManager = nullptr;
  // Without any table at all the message is built the same way, so a failure can be reported even
  // before the languages are loaded.
  EXPECT_EQ(ReplyErrorText(0xB2, "CAN", false, ""), "Device error: B2! (DeviceTimeOutStrCAN)");
  VendorData = nullptr;
}

}  // namespace
}  // namespace tav
