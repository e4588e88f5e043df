// Which actuator definitions the edition's motor wizard takes.
#include "edition/configurator/adf_supports_zeb_configurator.h"

#include <gtest/gtest.h>

#include "script/composites/sl_dictionary.h"
#include "tests/data/data_test_support.h"

namespace tav {
namespace {

// A definition in its stored text form and whether the wizard takes it.
struct AdfCase {
  const char* text;
  bool supported;
};

class AdfSupportsZebConfiguratorTest : public testing::TestWithParam<AdfCase> {};

TEST_P(AdfSupportsZebConfiguratorTest, NeedsTheMarker) {
  test::TDataStorage storage;
  // The cast gives null if the text is no dictionary, which counts as not supported.
  const TRef<TSLObject> definition = storage.Decode(GetParam().text);
  EXPECT_EQ(AdfSupportsZebConfigurator(dynamic_cast<const TSLDictionary*>(definition.Get())),
            GetParam().supported);
}

// The marker is an entry of ZebParameters with TreeUPID 8264 and the integer DefValue 2. It may
// stand behind other entries. The real number 2.0, a missing value, loose numbers in place of a
// dictionary, and the same entry under another key do not count.
INSTANTIATE_TEST_SUITE_P(
    Definitions, AdfSupportsZebConfiguratorTest,
    testing::Values(
        AdfCase{"[D /ZebParameters [A [D /TreeUPID 4100 /DefValue 2 ] "
                "[D /TreeUPID 8264 /DefValue 2 ] ] ]",
                true},
        AdfCase{"[D /ZebParameters [A [D /TreeUPID 8264 /DefValue 1 ] ] ]", false},
        AdfCase{"[D /ZebParameters [A [D /TreeUPID 8264 /DefValue 2.0 ] ] ]", false},
        AdfCase{"[D /ZebParameters [A [D /TreeUPID 8264 ] ] ]", false},
        AdfCase{"[D /ZebParameters [A 8264 2 ] ]", false},
        AdfCase{"[D /Parameters [A [D /TreeUPID 8264 /DefValue 2 ] ] ]", false}));

// A null pointer is a valid argument and gives false.
TEST(AdfSupportsZebConfigurator, NoDefinitionIsNotSupported) {
  EXPECT_FALSE(AdfSupportsZebConfigurator(nullptr));
}

}  // namespace
}  // namespace tav
