/*
 * Carries one selector byte out and four 16-bit words back, all in one record. Put stores that
 * record in an actor, the class object encodes and decodes it there, and the getters read it
 * through Get, which throws if the record belongs to a different command or connection.
 */
#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TGetStatusRecord {
  TVeskRecordHeader Header;
  uint8_t Selector = 0;
  // Filled from a 16-bit read, so the upper half stays 0.
  uint32_t StatusWord = 0;
  uint16_t Word1 = 0;  // the three identity words
  uint16_t Word2 = 0;
  uint16_t Word3 = 0;
};

// Reads the drive's status word and its three identity words, four 16-bit words in the reply.
class TGetStatusPattern : public TVeskPatternOf<TGetStatusPattern, TGetStatusRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint8_t selector, int32_t tag = 0) const;
  // Gives 0 before decoding and also after a nonzero status, because the words are read only when
  // the status is 0.
  uint32_t GetStatusWord(TVeskActor& actor) const { return Get(actor).StatusWord; }
  uint16_t GetWord1(TVeskActor& actor) const { return Get(actor).Word1; }
  uint16_t GetWord2(TVeskActor& actor) const { return Get(actor).Word2; }
  uint16_t GetWord3(TVeskActor& actor) const { return Get(actor).Word3; }

  static void EncodeFields(const TGetStatusRecord& record, TTelegramWriter& writer) {
    writer.AddByte(record.Selector);
  }
  static void DecodeFields(TTelegramReader& reader, TGetStatusRecord& record) {
    record.StatusWord = reader.Word16();
    record.Word1 = reader.Word16();
    record.Word2 = reader.Word16();
    record.Word3 = reader.Word16();
  }
};

}  // namespace tav
