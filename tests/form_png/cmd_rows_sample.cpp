/*
 * Fills a table from the simulator's preset drive and builds a form with a header and one row for
 * each of the first entries, without a device or a service. The global StorageManager and
 * ZebManager must be set before the call: the one parses the sample units, the other supplies the
 * commands each row offers.
 */
#include "tests/form_png/cmd_rows_sample.h"

#include <string>

#include "data/units/device_unit.h"
#include "edition/forms/cmd_line_header.h"
#include "edition/forms/cmd_line_view.h"
#include "edition/manager/zeb_manager.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "tests/sim/drive_zeb_table.h"

namespace tav::form_png {
namespace {

constexpr int kRows = 8;

// A unit shown in every system with the caption, scaled from the drive's counts.
TDeviceUnit SampleUnit(const std::string& caption, const std::string& scale) {
  // The same caption and scale go under all three unit systems, so the texts do not depend on the
  // current one. With a scale of 0.001, 1500 counts show as 1.5.
  std::string record = "[D /UUID 1 /UnitName '" + caption + "' ";
  for (const char* system : {"Imperial", "Metric", "SI"}) {
    record += std::string("/") + system + "Caption '" + caption + "' /" + system +
              "Offset 0.0 /" + system + "Scale " + scale + " ";
  }
  const TRef<TSLObject> unit = StorageManager->StringToObject(record + "]");
  return TDeviceUnit(As<TSLDictionary>(unit.Get()));
}

}  // namespace

std::unique_ptr<TForm> CommandRowsSample(const TSLDictionary& texts, TZebTable& table) {
  sim::DriveZebTable drive;
  drive.Preset();
  table.LoadFromImage(drive.HeaderImage());
  // The drive counts its entries from 1, the table its rows from 0.
  for (int i = 0; i < kRows; ++i) table.SetCommand(i, DecodeZebTableEntry(drive.Entry(i + 1)));
  const TDeviceUnit position = SampleUnit("mm", "0.001");
  const TDeviceUnit mass = SampleUnit("kg", "0.001");
  const TDeviceUnit force = SampleUnit("N", "0.1");

  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption(texts.GetString("TableHeader"));
  // The height is the header's 26 plus 8 rows of 30, 266 in all; it must follow the row heights
  // set below.
  form->SetClientSize(740, 26 + kRows * 30);
  // Top-aligned panels stack in the order they are made.
  auto* header = new TCmdLineHeader(form.get());
  header->SetRowHeight(26);
  header->CenterControls();
  header->UpdateCaptions(texts);
  for (int i = 0; i < kRows; ++i) {
    auto* row = new TCmdLineView(form.get());
    row->SetRowHeight(30);
    row->SetControlHeight(21);
    row->CenterControls();
    for (int32_t d = 0; d < ZebManager->GetCommandCount(); ++d)
      row->AddCommand(ZebManager->GetCommand(d));
    row->SelectCommandIndex(0);
    row->SetCommandIndex(i);
    row->ShowEntry(table, position, mass, force);
    row->ApplyCommandLayout(true, position.GetCaption(usSI), mass.GetCaption(usSI),
                            force.GetCaption(usSI));
    row->UpdateButtonCaptions(texts);
  }
  return form;
}

}  // namespace tav::form_png
