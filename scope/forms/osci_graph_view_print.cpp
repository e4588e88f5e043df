// The printout of the graph window: the plot over a summary of the recording's settings.
#include "scope/forms/osci_graph_view.h"

#include "data/units/base_unit.h"
#include "data/units/display_unit.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "runtime/text/format_date_time.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text_lines.h"
#include "scope/recording/osci_client.h"
#include "scope/settings/channel_settings.h"
#include "scope/settings/display_settings.h"
#include "scope/settings/general_settings.h"
#include "scope/settings/trigger_settings.h"
#include "scope/settings/var_type_code.h"
#include "tools/layout/context/pl_printout.h"
#include "ui/application.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/printing/printer.h"

namespace tav {

namespace {

constexpr intptr_t kPrintActionTag = 15;  // the host's "Print"
// The printout's fonts and pens, in the order they are added.
constexpr int32_t kPrintRegular = 0;
constexpr int32_t kPrintBold = 1;
constexpr int32_t kPrintLargeBold = 3;
constexpr int32_t kPrintLinePen = 1;
// Indexed by the trigger condition's code, so the order has to follow tcNone to tcTrigAOrB.
constexpr const char* kTrigCondTexts[] = {"None", "A", "B", "A and B", "A or B"};

// A time in seconds in the display unit of the name, directly followed by the unit's name.
std::string TimeText(double seconds, const std::string& unit_name) {
  // FromDisplay leads from seconds to the display unit here: with a millisecond unit, 0.25 gives
  // 250. Without a unit manager, a time unit or the named display unit, the plain seconds are
  // printed.
  const TBaseUnit* time = UnitManager ? UnitManager->GetBaseUnit("Time") : nullptr;
  const TDisplayUnit* unit = time ? time->FindDisplayUnit(unit_name) : nullptr;
  return unit ? FloatToStr(unit->FromDisplay(seconds)) + unit->Name : FloatToStr(seconds) + "s";
}

}  // namespace

// An action with another tag leaves handled as it came, so the caller can see that this view did
// not take it.
void TOsciGraphView::UpdatePrintAction(TAction& action, bool& handled) {
  if (action.Tag != kPrintActionTag) return;
  action.SetEnabled(HasClient());
  handled = true;
}

void TOsciGraphView::ExecutePrintAction(TAction& action, bool& handled) {
  if (action.Tag != kPrintActionTag) return;
  // Set ahead of the client check: the action counts as taken even when there is nothing to print.
  handled = true;
  if (HasClient()) Print();
}

// Prints the window's own plot box instead of a copy, so its size is changed for the page and
// ResizeLayout has to put it back both after success and after an exception. client_ and device_
// are used unchecked; ExecutePrintAction tests HasClient first.
void TOsciGraphView::Print() {
  TPrintDialog dialog(nullptr);
  dialog.AllowPrintToFile = true;
  if (!dialog.Execute()) return;
  TPrinter& printer = RequireApplication().Printer();
  printer.Title = device_->Caption() + "/Oscilloscopes: " + client_->Name;
  try {
    TPLPrintout printout(printer);
    TPLPrintContext& context = printout.Context();
    TPLDocument& document = printout.Document();
    TPLTextBox& header = document.Header();
    header.GetBorder().SetLines(0, 0, 0, kPrintLinePen);
    header.FontIndex = kPrintLargeBold;
    header.AddText("Oscilloscope: " + client_->Name);
    TPLTextBox& footer = document.Footer();
    footer.GetBorder().SetLines(0, 0, kPrintLinePen, 0);
    footer.Alignment = 1;
    footer.FontIndex = kPrintRegular;
    // The plot and the summary share the body's height: the printout is one page.
    footer.AddText("Page 1/1");
    // Called once header and footer have their text, because the body's width and height are read
    // right after it.
    context.Layout();  // the body's size
    const TPLFlowBox& body = document.GetBody();
    const int32_t width = body.Width;
    const int32_t height = body.Height;
    auto summary = MakeRef<TPLTextBox>();
    plot_box_->SetWidth(width);
    // Both shares are cut to whole units, so together they stay within the body: a height of 1001
    // gives 650 for the plot and 350 for the summary.
    plot_box_->SetHeight(static_cast<int32_t>(0.65 * height));
    summary->SetWidth(width);
    summary->SetHeight(static_cast<int32_t>(0.35 * height));
    document.GetBody().AddBox(*plot_box_);
    document.GetBody().AddBox(*summary);
    AddSettingsSummary(*summary, document);
    printout.Finish();
  } catch (...) {
    ResizeLayout();
    throw;
  }
  ResizeLayout();
}

// Writes the summary from top to bottom; FontIndex is switched ahead of the text it is meant for,
// and AddTabs indents what follows.
void TOsciGraphView::AddSettingsSummary(TPLTextBox& box, TPLDocument& document) const {
  const TGeneralSettings& settings = *client_->DeviceSettings;
  const auto line = [&box](const std::string& text) {
    box.AddText(text);
    box.AddBreak();
  };
  box.FontIndex = kPrintBold;
  line(" ");
  line("Date: " + FormatDateTime("dd/mm/yyyy t", LocalTimeNow()));
  line(" ");
  line("Device Name: " + device_->Caption());
  line(" ");
  line(" ");
  line("General Settings:");
  line(" ");
  box.FontIndex = kPrintRegular;
  box.AddTabs(1);
  line("Recording time: " + TimeText(settings.RecTime, settings.RecTimeDispUnit));
  if (settings.Pretrigger) {
    box.AddTabs(1);
    line("Pretrigger: " + std::to_string(settings.PretValue) + "%");
  }
  if (settings.Delay) {
    box.AddTabs(1);
    line("Delay time: " + TimeText(settings.DelValue, settings.DelTimeUnit));
  }
  box.FontIndex = kPrintBold;
  line(" ");
  line("Channels settings:");
  line(" ");
  box.FontIndex = kPrintRegular;
  for (int32_t i = 0; i < settings.GetChannelCount(); ++i) {
    const TChannelSettings& channel = settings.GetChannel(i);
    // Channels that are off are left out but still count: if just the third is on, it prints as
    // "Channel 3".
    if (!channel.ChannelOn) continue;
    box.AddTabs(1);
    // A font of its own carries the channel's axis colour, used for the channel's number; the
    // regular font returns for the rest of the line.
    const int32_t font = document.AddFont("", 300, 0);
    document.GetFont(font).SetColor(
        static_cast<TColor>(client_->DisplaySettings->GetAxis(i).Color));
    box.FontIndex = font;
    box.AddText("Channel " + std::to_string(i + 1) + ": ");
    box.FontIndex = kPrintRegular;
    line(channel.DirCaption + " - " + channel.VarCaption);
  }
  line(" ");
  box.FontIndex = kPrintBold;
  line("Trigger settings:");
  line(" ");
  box.FontIndex = kPrintRegular;
  box.AddTabs(1);
  // Guards the index into the text table; a code outside the range prints an empty condition.
  const bool known = settings.TrigCond >= tcNone && settings.TrigCond <= tcTrigAOrB;
  line(std::string("Trigger condition: ") + (known ? kTrigCondTexts[settings.TrigCond] : ""));
  for (int32_t i = 0; i < settings.GetTriggerCount() && i < 2; ++i) {
    const TTriggerSettings& trigger = settings.GetTrigger(i);
    if (!trigger.TriggerOn) continue;
    box.AddText(std::string(i == 0 ? "Trigger A: " : "Trigger B: ") + trigger.DirCaption + " - " +
                trigger.VarCaption);
    // The variable's type decides what follows its name: an integer shows the event with level and
    // unit, a vtBool16 the event with the watched bit, a vtBool just the event.
    switch (trigger.VarType) {
      case vtSInt16:
      case vtUInt16:
      case vtSInt32:
      case vtUInt32:
      case vtSInt8:
      case vtUInt8:
        line(" " + trigger.GetEventText() + " on level: " + FloatToStr(trigger.Level) +
             trigger.VarUnit);
        break;
      case vtBool16:
        line(" " + trigger.GetEventText() + " on bit number: " + std::to_string(trigger.BitValue));
        break;
      case vtBool:
        line(" " + trigger.GetEventText());
        break;
      default:
        break;
    }
  }
  box.AddBreak();
  line(" ");
  box.FontIndex = kPrintBold;
  line("Comment:");
  line(" ");
  box.FontIndex = kPrintRegular;
  // Split so that the comment's own line breaks become breaks in the text box.
  for (const std::string& comment_line : SplitLines(client_->Comment)) line(comment_line);
  box.AddTabs(1);
}

}  // namespace tav
