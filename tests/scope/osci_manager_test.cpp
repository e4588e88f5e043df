/*
 * Checks what TOsciManager keeps for the rest of the scope: the default settings of new setups and
 * the two view factories. The settings are read from a decoded dictionary, then looked up again
 * under "GeneralSettings" and wrapped in TGeneralSettings to compare their counts. The factories
 * start out as null and are handed over by unique pointer.
 */
#include "scope/osci_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/views/application_view.h"
#include "scope/settings/general_settings.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/data_test_support.h"

namespace tav {
namespace {

// A factory of no views.
class TNoViews : public TApplicationViewFactory {
 protected:
  // The tests compare the factory's address and never ask it for a view, so null will do.
  std::unique_ptr<TApplicationView> CreateView() override { return nullptr; }
};

TEST(OsciManagerTest, WithoutDefaultSettingsNewSetupsHaveFourChannelsAndTwoTriggers) {
  test::TDataStorage storage;
  TOsciManager manager;
  // The dictionary has no "DefaultSettings" entry, so the built-in values apply.
  manager.LoadDefaultSettings(As<TSLDictionary>(storage.Decode("[D /Other 1]").Get()));
  const TGeneralSettings defaults(
      &As<TSLDictionary>(manager.DefaultSettings().GetObjWithName("GeneralSettings")));
  EXPECT_EQ(defaults.GetChannelCount(), 4);
  EXPECT_EQ(defaults.GetTriggerCount(), 2);
  EXPECT_EQ(defaults.NrOfSamples, 100);
}

TEST(OsciManagerTest, TheDefaultSettingsAreACopyOfTheEntry) {
  test::TDataStorage storage;
  const TRef<TSLObject> entry = storage.Decode(
      "[D /DefaultSettings [D /GeneralSettings [D /NrOfSamples 500 /Channels [A [D]]]]]");
  TOsciManager manager;
  manager.LoadDefaultSettings(As<TSLDictionary>(entry.Get()));
  // Taken out after the loading: the 500 samples and the one channel must survive in the manager's
  // copy.
  As<TSLDictionary>(entry.Get()).RemoveObject("DefaultSettings");
  const TGeneralSettings defaults(
      &As<TSLDictionary>(manager.DefaultSettings().GetObjWithName("GeneralSettings")));
  EXPECT_EQ(defaults.NrOfSamples, 500);
  EXPECT_EQ(defaults.GetChannelCount(), 1);
}

TEST(OsciManagerTest, TheWindowsLibraryHandsOverTheViewFactories) {
  TOsciManager manager;
  EXPECT_EQ(manager.GraphViews(), nullptr);
  EXPECT_EQ(manager.ItemsViews(), nullptr);
  auto graph = std::make_unique<TNoViews>();
  // Taken before the move, which leaves graph empty.
  TApplicationViewFactory* given = graph.get();
  manager.SetGraphViewFactory(std::move(graph));
  manager.SetItemsViewFactory(std::make_unique<TNoViews>());
  EXPECT_EQ(manager.GraphViews(), given);
  EXPECT_NE(manager.ItemsViews(), nullptr);
}

}  // namespace
}  // namespace tav
