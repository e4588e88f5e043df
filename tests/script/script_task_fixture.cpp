/*
 * Sets up what script tasks need in a test, with scripts held in memory instead of in files.
 * AddScript() puts a text into a map shared with the storage plug-in, and when a task loads that
 * name the plug-in decodes the text into a storage object. The test then steps the scheduler
 * through RunUntilIdle() or PumpUntil(). The managers are reached through global pointers, which
 * are set only while a fixture lives, so two fixtures must not overlap.
 */
#include "tests/script/script_task_fixture.h"

#include <algorithm>
#include <vector>

#include "script/words/register_system_procedures.h"
#include "script/tasks/script_task_factory.h"
#include "script/text/sl_stream_decoder.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/values/sl_string_stream.h"
#include "tests/support/pump.h"

namespace tav::test {

namespace {
// A stored script text, decoded when read, and numbered in the storage ID table like a file.
class TTextObject final : public TSLStorageObject {
 public:
  // Decodes at once, which is why Read() has nothing to do. StorageManager must already be set,
  // because both the ID table and the decoder come from it.
  TTextObject(std::string name, const std::string& text, bool with_debug_info)
      : name_(std::move(name)) {
    TStorageManager& manager = *StorageManager;
    const auto stream = MakeRef<TSLStringStream>();
    stream->SetText(text);
    stream->SetStorageName(name_);
    // The ID is taken before there is any data, since the stream must carry it while the text is
    // decoded. The table entry gets its data once decoding is done.
    const uint16_t id = manager.StorageIDs().AddID(name_, nullptr);
    stream->SetStorageID(id);
    TSLLookaheadStream reader(stream.Get());
    data_ = manager.Decoder().Decode(reader, with_debug_info);
    manager.StorageIDs().SetData(id, data_.Get());
  }

  std::string GetName() const override { return name_; }
  TStorageFormat GetFormat() const override { return sfASCII; }
  void SetFormat(TStorageFormat) override {}
  TSLObject* GetData() override { return data_.Get(); }
  void SetData(TSLObject* value) override { data_ = value; }
  void Read() override {}
  void Write() override {}

 private:
  std::string name_;
  TRef<TSLObject> data_;
};

// Shares the map with the fixture instead of copying it, so scripts added after the plug-in was
// installed are found too.
class TTextPlugin final : public TStoragePluginInterface {
 public:
  explicit TTextPlugin(std::shared_ptr<std::map<std::string, std::string>> texts)
      : texts_(std::move(texts)) {}

  bool ObjectExists(const std::string& name) override { return texts_->contains(name); }
  TRef<TSLStorageObject> GetObject(const std::string& name, TStorageAccess,
                                   bool with_debug_info) override {
    // Every call decodes the text as it stands at that moment. For a name that ObjectExists()
    // denies, at() throws std::out_of_range.
    return MakeRef<TTextObject>(name, texts_->at(name), with_debug_info);
  }
  bool CanCreateObject(const std::string&) override { return false; }
  TRef<TSLStorageObject> CreateObject(const std::string&) override { return nullptr; }
  std::string GetPrefix() const override { return "text://"; }

 private:
  std::shared_ptr<std::map<std::string, std::string>> texts_;
};
}  // namespace

ScriptTaskFixture::ScriptTaskFixture()
    : texts_(std::make_shared<std::map<std::string, std::string>>()),
      auto_release_(scheduler_.Scheduler(), 10) {
  StorageManager = &storage_;
  ScriptTaskManager = &manager_;
  storage_.AddPlugin(std::make_unique<TTextPlugin>(texts_), true);
  storage_.SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
  RegisterSystemProcedures(storage_.SystemWords());
  storage_.Interpreter().SetTimeSliceMs(2);
  auto_release_.Start();
}

ScriptTaskFixture::~ScriptTaskFixture() {
  // The order matters: once the pool's task has stopped, nothing else empties the pool, so that is
  // done by hand, and while the global pointers are still set, for the tasks freed here may use
  // them. The pointers are cleared before the members they point to are destroyed.
  auto_release_.Stop();
  RefObjManager.ReleasePool();  // tasks waiting to be freed
  ScriptTaskManager = nullptr;
  StorageManager = nullptr;
}

// A text already stored under the name is replaced.
void ScriptTaskFixture::AddScript(const std::string& name, const std::string& text) {
  (*texts_)[name] = text;
}

std::unique_ptr<TScriptTask> ScriptTaskFixture::LoadedTask(const std::string& name) {
  auto task = std::make_unique<TScriptTask>();
  task->LoadScript(name);
  return task;
}

std::unique_ptr<TScriptTask> ScriptTaskFixture::Started(const std::string& name,
                                                        const std::string& text) {
  AddScript(name, text);
  auto task = LoadedTask(name);
  task->Start();
  return task;
}

// The whole line must be equal; a part of it is not enough.
bool ScriptTaskFixture::Logged(const std::string& line) const {
  const std::vector<std::string> lines = debug_.Lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Waits for the default limit of PumpUntil(), 10000 ms; false means that the task was still active
// then.
bool ScriptTaskFixture::RunUntilIdle(const TScriptTask& task) {
  return PumpUntil([&] { return !task.IsActive(); });
}

bool ScriptTaskFixture::PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  // The qualifier is needed: without it the name would find this method instead of the free
  // function.
  return test::PumpUntil(Scheduler(), done, timeout_ms);
}

}  // namespace tav::test
