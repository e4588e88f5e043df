#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "comm/client/telegram_reader.h"
#include "comm/client/telegram_writer.h"
#include "comm/client/vesk_actor.h"
#include "comm/patterns/vesk_pattern.h"
#include "comm/server/vesk_result.h"
#include "runtime/objects/class_name.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"

namespace tav {

// The common part of the pattern classes. Pattern names the class and may hide, as public static
// members, EncodeFields (the request data after the command code), DecodeFields (the reply fields
// in their order) and FieldsFollow (the statuses after which reply fields are read). Record
// begins with a TVeskRecordHeader named Header and is copied byte for byte.
template <class Pattern, class Record>
class TVeskPatternOf : public TVeskPattern {
  static_assert(std::is_trivially_copyable_v<Record>);

 public:
  using TVeskPattern::TVeskPattern;

  static TVeskPatternClass& Class() {
    static TClass pattern_class;
    return pattern_class;
  }
  const TVeskPatternClass& PatternClass() const override { return Class(); }

  // The actor's current record; its header must be one of this object's.
  Record Get(TVeskActor& actor) const {
    const Record record = CurrentRecord(actor);
    CheckHeader(record.Header);
    return record;
  }

  static void EncodeFields(const Record&, TTelegramWriter&) {}
  static void DecodeFields(TTelegramReader&, Record&) {}
  static bool FieldsFollow(uint8_t status) { return status == 0; }

 protected:
  // Appends the record under this object's header.
  void PutRecord(TVeskActor& actor, Record record, int32_t tag) const {
    record.Header = NewHeader(tag);
    actor.PutData(sizeof record, &record);
  }

 private:
  static Record CurrentRecord(const TVeskActor& actor) {
    Record record;
    actor.GetData(sizeof record, &record);
    return record;
  }

  class TClass final : public TVeskPatternClass {
   public:
    TClass() : TVeskPatternClass(ClassNameOf(typeid(Pattern))) {}

    void EncodeRequest(TVeskActor& actor, std::string& request,
                       size_t max_length) const override {
      const Record record = CurrentRecord(actor);
      TTelegramWriter writer(request, *record.Header.Service, ClassName() + ".EncodeRequest");
      Pattern::EncodeFields(record, writer);
      if (request.size() > max_length) request.resize(max_length);
    }

    // A reply too short for its fields gives the record the result vrMalformed and leaves its
    // fields as they were put.
    void DecodeResponse(const std::string& reply, TVeskActor& actor) const override {
      Record record = CurrentRecord(actor);
      TTelegramReader reader(reply, *record.Header.Service, ClassName() + ".DecodeResponse");
      try {
        Record decoded = record;
        decoded.Header.Result = reader.Byte();
        if (Pattern::FieldsFollow(decoded.Header.Result)) Pattern::DecodeFields(reader, decoded);
        record = decoded;
      } catch (const Exception& e) {
        DebugWarning(e.Message());
        record.Header.Result = vrMalformed;
      }
      actor.SetData(sizeof record, &record);
    }
  };
};

}  // namespace tav
