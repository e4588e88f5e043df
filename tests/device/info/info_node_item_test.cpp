/*
 * Checks how TInfoNodeItem decodes the raw bytes of one node: little-endian fields, a name whose
 * offset follows from the layout argument, and a lower limit on the length of the data.
 */
#include "device/info/info_node_item.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/exception.h"

namespace tav {
namespace {

// A node of size bytes with type 5, number 0x0102, start address 0x00A01234 and the name at
// name_offset.
std::string ItemNode(size_t size, size_t name_offset, const std::string& name) {
  std::string data(size, '\0');
  data.replace(4, 2, "\x05\x00", 2);
  data.replace(10, 2, "\x02\x01", 2);
  data.replace(28, 4, "\x34\x12\xA0\x00", 4);
  // A name past the end is left out and one that crosses it is cut, so a short node keeps its
  // exact size; replace would otherwise throw or grow the string.
  if (name_offset < size) {
    const std::string fits = name.substr(0, size - name_offset);
    data.replace(name_offset, fits.size(), fits);
  }
  return data;
}

TEST(InfoNodeItemTest, TheFieldsAreReadLittleEndian) {
  const TInfoNodeItem item(ItemNode(140, 74, "OS_Tree_V1S2"), 0);
  EXPECT_EQ(item.GetNodeType(), 5);
  EXPECT_EQ(item.GetNumber(), 0x0102);
  EXPECT_EQ(item.GetStartAddress(), 0x00A01234u);
}

TEST(InfoNodeItemTest, TheNameStandsAt74OrAt76ByLayoutAndEndsAtItsFirstZero) {
  EXPECT_EQ(TInfoNodeItem(ItemNode(140, 74, "Tree2x"), 0).GetName(), "Tree2x");
  EXPECT_EQ(TInfoNodeItem(ItemNode(140, 76, "Tree3x"), 1).GetName(), "Tree3x");
  // Seventy letters with no zero among them still give 62: the name field ends at 74 + 62 = 136,
  // whatever follows it.
  EXPECT_EQ(TInfoNodeItem(ItemNode(200, 74, std::string(70, 'N')), 0).GetName(),
            std::string(62, 'N'));
}

TEST(InfoNodeItemTest, ANodeEndingInsideItsNameGivesWhatItHolds) {
  // 80 - 74 leaves six bytes of name; at size 40 the name lies wholly behind the end and comes out
  // empty.
  EXPECT_EQ(TInfoNodeItem(ItemNode(80, 74, "Program"), 0).GetName(), "Progra");
  EXPECT_EQ(TInfoNodeItem(ItemNode(40, 74, "Program"), 0).GetName(), "");
  EXPECT_EQ(TInfoNodeItem(ItemNode(34, 74, ""), 1).GetStartAddress(), 0x00A01234u);
}

TEST(InfoNodeItemTest, DataShorterThan34BytesIsRefused) {
  try {
    // 33 is the greatest length refused; 34 bytes pass in the test above.
    TInfoNodeItem item(std::string(33, '\0'), 0);
    FAIL() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TInfoNodeItem.Create: node data error");
  }
}

}  // namespace
}  // namespace tav
