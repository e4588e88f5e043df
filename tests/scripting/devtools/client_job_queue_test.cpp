#include "scripting/devtools/client_job_queue.h"

#include <gtest/gtest.h>

#include "runtime/exception.h"

namespace tav {
namespace {

TEST(ClientJobQueueTest, HoldsItsSizeAndRefusesAtEitherEnd) {
  TClientJobQueue queue(2);
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_THROW(
      {
        try {
          queue.GetTopJob();
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), "TClientJobQueue.GetTopJob: EMPTY");
          throw;
        }
      },
      Exception);
  EXPECT_THROW(queue.DeleteHead(), Exception);
  for (int32_t tag = 1; tag <= 2; ++tag) {
    queue.GetNewJob().Tag = tag;
    queue.Insert();
  }
  EXPECT_TRUE(queue.IsFull());
  EXPECT_THROW(queue.GetNewJob(), Exception);
  EXPECT_THROW(queue.Insert(), Exception);
  // Served from the oldest, the ring goes round and a job keeps its values until filled again.
  EXPECT_EQ(queue.GetTopJob().Tag, 1);
  queue.DeleteHead();
  TClientJob& reused = queue.GetNewJob();
  EXPECT_EQ(reused.Tag, 0);  // the ring's third slot, not yet used
  reused.Tag = 3;
  queue.Insert();
  EXPECT_EQ(queue.GetTopJob().Tag, 2);
  queue.DeleteHead();
  EXPECT_EQ(queue.GetNewJob().Tag, 1);  // the first slot again, with its earlier values
  EXPECT_EQ(queue.GetTopJob().Tag, 3);
  queue.DeleteHead();
  EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace
}  // namespace tav
