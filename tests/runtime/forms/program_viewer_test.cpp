/*
 * Checks that the program viewer lists the registered objects in the order of their registration,
 * with their columns and headings. The registry must outlive the viewer that is built on it.
 */
#include "runtime/forms/program_viewer.h"

#include <gtest/gtest.h>

#include "ui/application.h"

namespace tav {
namespace {

TEST(ProgramViewerTest, ListsTheRegisteredObjectsInOrderOnShow) {
  TApplication application;
  TObjectRegistryManager registry;
  int manager = 0;
  registry.RegisterObject(&manager, "DebugManager", "DebugManager", 1, 0);
  TProgramViewer viewer(nullptr, registry);
  // Registered after the viewer is built but before Show, so the row appears only if the list is
  // filled on showing. The same address under another name still gets its own row.
  registry.RegisterObject(&manager, "MainScheduler", "KxScheduler", 2, 7);
  viewer.Show();
  ASSERT_EQ(viewer.ObjectListView->Count(), 2);
  const TListItem* item = viewer.ObjectListView->Item(1);
  EXPECT_EQ(item->Caption(), "MainScheduler");
  EXPECT_EQ(item->SubItem(0), "KxScheduler");
  EXPECT_EQ(item->SubItem(1), "2");
  EXPECT_EQ(item->SubItem(2), "7");
  EXPECT_EQ(viewer.ObjectsSheet->Caption(), "Objects");
  EXPECT_EQ(viewer.ObjectListView->Column(2).Caption, "Version");
  // Columns count the caption as 0, so Column(2) heads SubItem(1).
  EXPECT_EQ(viewer.ObjectListView->Column(2).Alignment, taRightJustify);
  EXPECT_EQ(viewer.ObjectListView->Column(3).Alignment, taRightJustify);
}

}  // namespace
}  // namespace tav
