#include "tests/device/vesk/vesk_service_fixture.h"

#include <fstream>

#include "device/model/model_item.h"
#include "device/vesk/vesk_texts.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/text/format.h"
#include "tests/support/hex_text.h"
#include "tests/support/pump.h"

namespace tav::test {

namespace {
// The fixture's language table: the English texts of the keys that the connection asks for.
const char kLanguageTable[] = TAV_TEST_DATA "/language/LanguageDef.csv";

const std::map<std::string, std::string> kVendorTexts = {
    {"ProgramName", "Tavrio Commander"},
    {"ProgramVersion", "1.0"},
    {"HomePage", "www.example.com"},
};

std::string Lookup(const std::map<std::string, std::string>& texts, const std::string& key) {
  const auto found = texts.find(key);
  return found == texts.end() ? "" : found->second;
}

// The text with every "from" replaced by "to".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The texts of the first language of the table, by key: the lines after the three head lines
// are key, comment and texts separated by ";", with "\c" for a comma and "<BR>" for a line break.
std::map<std::string, std::string> ReadLanguageTable(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::map<std::string, std::string> texts;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t key_end = line.find(';');
    const size_t comment_end = line.find(';', key_end + 1);
    if (number <= 3 || comment_end == std::string::npos) continue;
    const size_t text_end = line.find(';', comment_end + 1);
    const std::string text = line.substr(
        comment_end + 1, text_end == std::string::npos ? text_end : text_end - comment_end - 1);
    texts[line.substr(0, key_end)] = Replaced(Replaced(text, "\\c", ","), "<BR>", "\r");
  }
  return texts;
}
}  // namespace

VeskServiceFixture::VeskServiceFixture() {
  manager_.RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
  SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons) {
    boxes_.push_back(text);
    return static_cast<int>(mrOk);
  });
  VeskTexts.LanguageText = [texts = ReadLanguageTable(kLanguageTable)](
                               const std::string& key, const std::vector<std::string>& arguments) {
    std::string text = Lookup(texts, key);
    size_t at = 0;
    for (const std::string& argument : arguments) {
      at = text.find("%s", at);
      if (at == std::string::npos) break;
      text.replace(at, 2, argument);
      at += argument.size();
    }
    return text;
  };
  VeskTexts.VendorText = [](const std::string& key) { return Lookup(kVendorTexts, key); };
}

VeskServiceFixture::~VeskServiceFixture() {
  VeskTexts = {};
  SetMessageDlgHandler(nullptr);
}

TDevice& VeskServiceFixture::Login(const std::string& user, const std::string& password,
                                   const std::map<std::string, std::string>& variables,
                                   const std::string& profile) {
  TDevice& device = Create(user, password, variables, profile);
  start_ended_ = Start(device);
  return device;
}

TDevice& VeskServiceFixture::Create(const std::string& user, const std::string& password,
                                    const std::map<std::string, std::string>& variables,
                                    const std::string& profile) {
  TDevice& device = manager_.CreateDevice("BOX1", profile);
  device.SetDeviceVar("PortName", "COM1");
  device.SetDeviceVar("UserName", user);
  device.SetDeviceVar("Password", password);
  for (const auto& [name, value] : variables) device.SetDeviceVar(name, value);
  manager_.Model().Root().AddChild(device.ModelItem());
  device.CreateServices();
  return device;
}

bool VeskServiceFixture::Start(TDevice& device, bool time_out) {
  return RunUntilCalledBack([&device](TDevice::TCallback done) { device.StartupServices(done); },
                            time_out);
}

bool VeskServiceFixture::ShutDown(TDevice& device, bool time_out) {
  return RunUntilCalledBack([&device](TDevice::TCallback done) { device.ShutDownServices(done); },
                            time_out);
}

bool VeskServiceFixture::ChangeToOffline(TDevice& device, bool with_logout) {
  return RunUntilCalledBack(
      [&](TDevice::TCallback done) { device.ChangeToOffline(with_logout, done); }, false);
}

bool VeskServiceFixture::RunUntilCalledBack(const std::function<void(TDevice::TCallback)>& run,
                                            bool time_out) {
  bool ended = false;
  run([&ended](TDevice&) { ended = true; });
  return PumpUntil(
      main_.Scheduler(),
      [&] {
        if (time_out) clock_.Advance(line_.server.Timeouts().reply_ms);
        return ended;
      },
      10000);
}

std::vector<std::string> VeskServiceFixture::TakeRequests(size_t count) {
  line_.drive.WaitForRequests(requests_taken_ + count);
  const std::vector<std::string> requests = line_.drive.Requests();
  std::vector<std::string> taken;
  for (size_t i = requests_taken_; i < requests.size(); ++i) taken.push_back(Hex(requests[i]));
  requests_taken_ = requests.size();
  return taken;
}

}  // namespace tav::test
