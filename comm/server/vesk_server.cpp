/*
 * Serves two message queues on one scheduler. Commands that open and close drives are handled here
 * one at a time, while telegram requests go to a fixed group of actors that share the request
 * queue, the device list and the timeouts. An open command runs from CommandStep through
 * ServeCommand and OpenDevice to CreateDevice, which picks the port, opens it if needed and builds
 * the device; the reply carries the handle or the text of the exception raised on the way. Devices
 * and gone domains are kept without a lock here, so calls from other threads go through Perform. A
 * port must be registered before a device can name it.
 */
#include "comm/server/vesk_server.h"

#include <charconv>
#include <utility>

#include "comm/ports/port_driver.h"
#include "comm/server/protocol_values.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/messages/kx_message.h"

namespace tav {

namespace {

constexpr int kTraceChannel = 1;
const char* const kCanPort = "CAN";
const char* const kEthPort = "ETH";

// Texts that go into a reply field: TAB and CR would split the reply.
std::string FieldText(std::string text) {
  // One blank replaces one character, so the length stays: "a", TAB, "b" becomes "a b".
  for (char& c : text) {
    if (c == '\t' || c == '\r') c = ' ';
  }
  return text;
}

// The whole text has to be a decimal number that fits 32 bits: "12" gives 12, while "", "-1",
// "12x" and "4294967296" raise. Comparing end with the end of the text is what catches trailing
// characters, since from_chars alone stops at them without an error.
uint32_t PortIndex(const std::string& text, const std::string& port) {
  uint32_t index = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw Exception(Format("VeskServer: index '%s' at port '%s' is not a number", text, port));
  }
  return index;
}

void CheckIndex(const TPortDriver& driver, uint32_t index, const std::string& port) {
  // Indexes count from 0: with 4 channels 3 passes and 4 raises.
  if (index >= static_cast<uint32_t>(driver.ChannelCount())) {
    throw Exception(Format("VeskServer: index %u at port '%s' is out of range", index, port));
  }
}

}  // namespace

TVeskServer::TVeskServer() : scheduler_(std::make_unique<TKxScheduler>("VeskScheduler")) {
  if (DebugManager) {
    DebugManager->EnableChannel(kTraceChannel);
    // The lambda holds its own share of the slot instead of this, so a call after the server is
    // destroyed still writes to live memory.
    DebugManager->AddChannelClient(kTraceChannel,
                                   [slot = trace_writer_](const TDebugWriter& writer) {
                                     if (!*slot) *slot = writer;  // a channel's writer stays
                                   });
  }
  // The order of the two log-ons matters: the request queue has to get node 0 and the command
  // queue node 1.
  request_queue_.LogOn(0);
  command_queue_.LogOn(0);
  // Clients address the queues by these fixed numbers, so construction fails here rather than
  // leave a server that they cannot reach.
  if (request_queue_.Node()->Index() != kVeskRequestNode ||
      command_queue_.Node()->Index() != kVeskCommandNode) {
    throw Exception("VeskServer: other message nodes logged on before the server");
  }
  for (int i = 0; i < kVeskServerActors; ++i) {
    actors_.push_back(
        std::make_unique<TServerActor>(*scheduler_, request_queue_, devices_, timeouts_));
  }
  command_task_ = std::make_unique<TKxTask>(*scheduler_, "VeskServer.Create");
  command_task_->OnExecute = [this](TKxTask& task) { CommandStep(task); };
  command_task_->Start();
  work_ = std::make_unique<TServerWork>(*scheduler_);
}

TVeskServer::~TVeskServer() {
  KxShutDownScheduler(scheduler_, [this] { ShutDown(); });
}

// The tasks stop first, so that no command, handed-over work or actor uses a device while the list
// is emptied. Ports close last because the devices were built on references to their drivers.
void TVeskServer::ShutDown() {
  command_task_->Stop();
  work_->Stop();
  for (auto& actor : actors_) actor->Stop();
  devices_.RemoveAll();
  for (auto& [name, driver] : ports_) driver->Close();
}

bool TVeskServer::RegisterPort(const std::string& name, std::unique_ptr<TPortDriver> driver) {
  if (!driver || GetPortDriver(name)) return false;
  // Has to be set before the move below, which leaves driver null. The captured reference stays
  // valid, because moving a unique_ptr does not move the driver it owns.
  driver->OnLineLost = [this, &port = *driver] { devices_.LineLost(port); };
  ports_.emplace_back(name, std::move(driver));
  return true;
}

bool TVeskServer::SetPortBaudRate(const std::string& name, int32_t baud_rate) {
  TPortDriver* driver = GetPortDriver(name);
  if (!driver) return false;
  driver->SetBaudRate(baud_rate);
  return true;
}

std::string TVeskServer::GetPortName(int32_t index) const {
  if (index < 0 || index >= GetPortCount()) return "";
  return ports_[static_cast<size_t>(index)].first;
}

std::string TVeskServer::GetPortType(const std::string& name) const {
  const TPortDriver* driver = GetPortDriver(name);
  return driver ? driver->TypeName() : "";
}

TPortDriver* TVeskServer::GetPortDriver(const std::string& name) const {
  // Names must match exactly, case included. At most one entry can match, since RegisterPort
  // refuses a name already in the table.
  for (const auto& [port_name, driver] : ports_) {
    if (port_name == name) return driver.get();
  }
  return nullptr;
}

int32_t TVeskServer::RepliesAwaited() const {
  int32_t awaited = 0;
  // The actors are asked in turn with no lock over the loop, so a sum read while they work need
  // not match one single moment.
  for (const auto& actor : actors_) awaited += actor->AwaitsReply();
  return awaited;
}

int64_t TVeskServer::TelegramsSent() const {
  int64_t sent = 0;
  for (const auto& actor : actors_) sent += actor->TelegramsSent();
  return sent;
}

int32_t TVeskServer::OpenDevice(const std::string& port, uint32_t index, uint32_t ip_address,
                                uint16_t sender_node, uint8_t sender_domain,
                                uint8_t message_type) {
  // Tested before anything is created, so a refused request neither opens a port nor adds a
  // device.
  if (gone_domains_.test(sender_domain)) {
    throw Exception(Format("VeskServer: the client of domain %u is gone", sender_domain));
  }
  // If CreateDevice raises, Add is not reached and the list stays as it was.
  TVeskDevice& device = devices_.Add(CreateDevice(port, index, ip_address));
  // CloseDevicesOf finds the device by this domain once its client is gone.
  device.SetOpenerDomain(sender_domain);
  device.SetUnsolicitedAddress(sender_node, sender_domain, message_type);
  device.SetOnTrace(*trace_writer_);
  return device.Handle();
}

void TVeskServer::CloseDevice(uint32_t handle) {
  if (TVeskDevice* device = devices_.GetDevice(handle)) devices_.Remove(*device);
}

// Handed over as work, which may run before the gone client's last "OpenDevice" is served: that
// one then finds the domain gone.
void TVeskServer::ClientGone(uint8_t domain) {
  // The domain is captured by value because the work can run after this call has returned.
  Perform([this, domain] { CloseDevicesOf(domain); });
}

// The bit is set first, so OpenDevice refuses the domain from here on. The search starts anew
// after each removal instead of keeping a position in a list that has just changed, and the notice
// reads the device's name and handle before Remove.
void TVeskServer::CloseDevicesOf(uint8_t domain) {
  gone_domains_.set(domain);
  while (TVeskDevice* device = devices_.FindOpenedFrom(domain)) {
    // The server's user sees the drives it lets go of.
    DebugNotice(Format("VeskServer: %s closed (handle %d), its client of domain %u is gone",
                       device->Name(), device->Handle(), domain),
                dlWarning);
    devices_.Remove(*device);
  }
}

// The remote link's node id is passed on as the client's domain. The callback keeps a plain
// pointer to this server, so the remote server must not report clients once this server is
// destroyed.
std::unique_ptr<TKxRemoteServer> TVeskServer::NewRemoteServer(TKxRemoteServerSettings settings) {
  return std::make_unique<TKxRemoteServer>(std::move(settings),
                                           [this](uint8_t node_id) { ClientGone(node_id); });
}

std::unique_ptr<TVeskDevice> TVeskServer::CreateDevice(const std::string& port, uint32_t index,
                                                       uint32_t ip_address) {
  if (port == kCanPort) {
    // A node open already gets a second entry here, one without a channel.
    TPortDriver& driver = RegisteredDriver(port, port);
    // Checked before OpenPort, so a wrong node number does not open the port.
    CheckIndex(driver, index, port);
    OpenPort(driver);
    return std::make_unique<TVeskDevice>(port, request_queue_, static_cast<int32_t>(index),
                                         driver);
  }
  if (port == kEthPort) {
    TPortDriver& driver = RegisteredDriver(port, port);
    // The address bits serve as the channel number. An address with the top bit set turns
    // negative, 0x80000000 becoming -2147483648, so this is a key and not an index, and CheckIndex
    // is not applied.
    const auto channel = static_cast<int32_t>(ip_address);
    if (driver.HasChannel(channel)) {
      throw Exception(Format("VeskServer: port %s is occupied", IPToStr(ip_address)));
    }
    OpenPort(driver);
    return std::make_unique<TVeskDevice>(port, request_queue_, channel, driver);
  }
  if (devices_.FindDevice(port)) throw Exception(Format("VeskServer: port %s is occupied", port));
  const size_t colon = port.find(':');
  // Without a colon, find gives npos and substr takes the whole text: "X:3" and "X" both name the
  // port "X".
  const std::string name = port.substr(0, colon);
  TPortDriver& driver = RegisteredDriver(name, port);
  // "X:3" gives channel 3 and "X" channel 0, while "X:" raises because PortIndex refuses an empty
  // number.
  const uint32_t channel = colon == std::string::npos ? 0 : PortIndex(port.substr(colon + 1), name);
  CheckIndex(driver, channel, name);
  OpenPort(driver);
  // A port still closed after the attempt ends the request before a device exists, and this text
  // becomes the client's reply.
  if (!driver.IsOpen()) throw Exception(Format("Port %s could not be opened!", name));
  driver.SetPortName(name);
  return std::make_unique<TVeskDevice>(port, request_queue_, static_cast<int32_t>(channel),
                                       driver);
}

// The two texts can differ: for "X:3" the table is searched for "X", but the message quotes the
// full text the client sent.
TPortDriver& TVeskServer::RegisteredDriver(const std::string& name,
                                           const std::string& port_text) const {
  TPortDriver* driver = GetPortDriver(name);
  if (!driver) throw Exception(Format("VeskServer: port %s is unknown", port_text));
  return *driver;
}

void TVeskServer::Perform(std::function<void()> work) { work_->Add(std::move(work)); }

TPortDriver& TVeskServer::OpenPort(const std::string& name) {
  TPortDriver& driver = RegisteredDriver(name, name);
  OpenPort(driver);
  return driver;
}

// Devices on the same port share one opening; a port already open is left as it is, so a changed
// speed does not touch it.
void TVeskServer::OpenPort(TPortDriver& driver) {
  if (!driver.IsOpen()) driver.Open(*scheduler_, thread_manager_);
}

void TVeskServer::CommandStep(TKxTask& task) {
  if (TKxMessage* request = command_queue_.GetMessage()) {
    // The reader keeps the message until ReleaseMessage, because ServeCommand refers to it for the
    // parameters, the sender and the reply address. An exception from opening or closing becomes a
    // reply in there, so the release is still reached.
    command_reader_.SetMessage(request);
    ServeCommand();
    command_reader_.ReleaseMessage();
  }
  task.WaitFor(command_queue_, KxInfinite);
}

void TVeskServer::ServeCommand() {
  const TKxMessage& request = *command_reader_.GetMessage();
  const std::string command = command_reader_.GetCommand();
  if (command.empty()) {
    DebugWarning("VeskServer: a request without command is not answered");
    return;
  }
  command_writer_.NewMessage().SetReplyTo(request);
  command_writer_.PutCommand(command);
  try {
    if (command == "OpenDevice") {
      // Each read takes the next field, so these statements follow the order in the request.
      // Passing the reads directly as arguments would break that, as C++ does not fix the order in
      // which arguments are evaluated.
      const std::string port = command_reader_.GetParameter();
      const uint32_t index = command_reader_.GetHexParameter();
      const uint32_t ip_address = command_reader_.GetHexParameter();
      const auto message_type = static_cast<uint8_t>(command_reader_.GetHexParameter());
      const int32_t handle = OpenDevice(port, index, ip_address, request.SourceNode(),
                                        request.SourceDomain(), message_type);
      command_writer_.PutParameter("OK");
      // Written in decimal, whereas CloseDevice takes the handle through GetHexParameter.
      command_writer_.PutParameter(std::to_string(handle));
    } else if (command == "CloseDevice") {
      CloseDevice(command_reader_.GetHexParameter());
      command_writer_.PutParameter("OK");
    } else {
      command_writer_.PutParameter("ERROR");
      command_writer_.PutParameter("unknown command");
    }
  } catch (const std::exception& e) {
    // "OK" is put only after OpenDevice or CloseDevice has returned, so when one of them raises,
    // "ERROR" directly follows the command name.
    command_writer_.PutParameter("ERROR");
    command_writer_.PutParameter(FieldText(e.what()));
  }
  // Kept apart from the try above: a failed send must not put "ERROR" into a writer whose message
  // has already been taken.
  try {
    command_queue_.SendMessage(command_writer_.TakeMessage());
  } catch (const Exception& e) {
    DebugWarning("VeskServer: " + e.Message());  // the requester is gone
  }
}

}  // namespace tav
