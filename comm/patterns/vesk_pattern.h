#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tav {

class TVeskActor;
class TVeskConnection;

// The start of every record a pattern puts into an actor.
struct TVeskRecordHeader {
  uint8_t PatternID = 0;
  uint8_t CommandCode = 0;
  TVeskConnection* Service = nullptr;
  uint8_t Result = 0;  // 0 when put; then the drive's status or the server's result code
  int32_t Tag = 0;     // the caller's own value, returned unchanged
};

// What a pattern class does as a class: it keeps its pattern id, 0 until the class is registered
// with the Vesk client, and encodes and decodes the actor's current record.
class TVeskPatternClass {
 public:
  explicit TVeskPatternClass(std::string class_name) : class_name_(std::move(class_name)) {}
  virtual ~TVeskPatternClass() = default;
  TVeskPatternClass(const TVeskPatternClass&) = delete;
  TVeskPatternClass& operator=(const TVeskPatternClass&) = delete;

  const std::string& ClassName() const { return class_name_; }
  void SetPatternID(uint8_t id) { pattern_id_ = id; }
  uint8_t GetPatternID() const { return pattern_id_; }

  // Appends the request data that follow the command code; the request never grows beyond
  // max_length bytes.
  virtual void EncodeRequest(TVeskActor& actor, std::string& request, size_t max_length) const = 0;
  // Reads a reply telegram (code, status, data) into the actor's current record.
  virtual void DecodeResponse(const std::string& reply, TVeskActor& actor) const = 0;

 private:
  std::string class_name_;
  uint8_t pattern_id_ = 0;
};

// A codec of one kind of device command bound to one device connection and one command code.
// Patterns never send anything: they put records into actors and read them back.
class TVeskPattern {
 public:
  TVeskPattern(TVeskConnection& service, uint8_t command_code)
      : service_(service), command_code_(command_code) {}
  virtual ~TVeskPattern() = default;
  TVeskPattern(const TVeskPattern&) = delete;
  TVeskPattern& operator=(const TVeskPattern&) = delete;

  virtual const TVeskPatternClass& PatternClass() const = 0;
  TVeskConnection& Service() const { return service_; }
  uint8_t CommandCode() const { return command_code_; }

 protected:
  // A fresh header of this object's records.
  TVeskRecordHeader NewHeader(int32_t tag) const;
  // Pattern id, command code and connection must be this object's.
  void CheckHeader(const TVeskRecordHeader& header) const;

 private:
  TVeskConnection& service_;
  const uint8_t command_code_;
};

}  // namespace tav
