#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tav {

class TMessageReader;
class TMessageWriter;
class TVeskActor;
class TVeskActorImplementation;
class TVeskPatternClass;

// Keeps the pattern classes by pattern id, turns an actor's records into request lines and reply
// lines back into records, and keeps a pool of free actors.
class TVeskClient {
 public:
  TVeskClient();
  ~TVeskClient();  // frees the pooled actors
  TVeskClient(const TVeskClient&) = delete;
  TVeskClient& operator=(const TVeskClient&) = delete;

  // Appends the class and gives it its position + 1 as pattern id.
  void RegisterVeskPattern(TVeskPatternClass& pattern_class);
  TVeskPatternClass& GetVeskPattern(uint8_t id) const;

  // The most recently pooled actor, else a new one; the caller owns it until ReleaseActor.
  std::unique_ptr<TVeskActor> AllocActor();
  // Clears the actor and pools it. A busy actor is refused and stays the caller's.
  void ReleaseActor(std::unique_ptr<TVeskActor>&& actor);

  // One request line for the actor's current record: pattern id, device handle, telegram.
  void PutRequestData(TVeskActor& actor, TMessageWriter& writer) const;
  // One reply line into the actor's current record: pattern id, result, telegram.
  void GetResponseData(TMessageReader& reader, TVeskActor& actor) const;

  int32_t PatternCount() const { return static_cast<int32_t>(patterns_.size()); }

 private:
  std::vector<TVeskPatternClass*> patterns_;
  std::vector<std::unique_ptr<TVeskActorImplementation>> actor_pool_;
};

// The program's Vesk client, nullptr until the start-up creates it.
extern TVeskClient* VeskClient;

}  // namespace tav
