// The raw-data export of a drive that holds curves: the choice of its help and download curves
// and their blocks in the file, read back into the images the drive keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "device/config/check_tree.h"
#include "tests/app/forms/tree_app_form_curves_fixture.h"
#include "tools/export/raw_data_check_form.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

using sim::CurveImage;

// A curve object of the file with its images taken back from their hex lines.
struct ExportedCurve {
  std::string name;
  std::string id;
  std::string image;  // the info image, then the setpoints
};

// The bytes of hex lines, each the 32-bit little-endian word of four bytes, cut to size.
std::string Bytes(const std::vector<std::string>& lines, size_t size) {
  std::string bytes;
  for (const std::string& line : lines) {
    const uint32_t word = std::stoul(line.substr(0, 8), nullptr, 16);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(word >> (8 * i) & 0xFF);
  }
  return bytes.substr(0, size);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The curve objects of a raw-data file, in file order.
std::vector<ExportedCurve> ReadCurves(const std::string& text) {
  std::vector<ExportedCurve> curves;
  const std::vector<std::string> lines = Lines(text);
  for (size_t at = 0; at < lines.size(); ++at) {
    if (lines[at] != "@StartObject,Curve") continue;
    const auto value = [&lines](size_t line, const std::string& key) {
      EXPECT_TRUE(lines.at(line).starts_with(key + ",")) << lines.at(line);
      return lines.at(line).substr(key.size() + 1);
    };
    ExportedCurve curve{value(at + 1, "@CurveName"), value(at + 2, "@CurveID"), ""};
    const size_t info_size = std::stoul(value(at + 3, "@InfoBlockByteSize"));
    const size_t data_size = std::stoul(value(at + 4, "@DataBlockByteSize"));
    std::vector<std::string> info;
    std::vector<std::string> data;
    at += 7;  // past "@StartInfo" and "@Value"
    for (; lines.at(at) != "@EndInfo"; ++at) info.push_back(lines[at]);
    at += 3;  // past "@StartData" and "@Value"
    for (; lines.at(at) != "@EndData"; ++at) data.push_back(lines[at]);
    curve.image = Bytes(info, info_size) + Bytes(data, data_size);
    curves.push_back(curve);
  }
  return curves;
}

class TreeAppFormRawDataTest : public test::TreeAppFormCurvesFixture {
 protected:
  const std::vector<std::string> drive_curves_ = {CurveImage(7, "Lift", {0, 50, 100}),
                                                  CurveImage(1, "Feed", {5, -5}),
                                                  CurveImage(3, "Return", {100, 60, 20, 0})};

  // After the login, with the drive's curves uploaded and a help curve "Draft" (ID 4) added, the
  // raw-data export into the file with the user's choice.
  void Export(const std::string& file, const std::function<void(TRawDataCheckForm&)>& choose) {
    block_.Seed(drive_.Memory(), drive_curves_);
    WithService([&](TCurveService& service) {
      service.InsertEditCurve(MakeCurve(service, 4, "Draft", {1, 2, 3}), 0);
      run_.dialogs.ExpectModal("RawDataCheckForm", [&choose](TForm& form) {
        choose(dynamic_cast<TRawDataCheckForm&>(form));
        form.SetModalResult(mrOk);
      });
      run_.dialogs.ExpectFileDialog(file);
      auto& window = dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().front().second);
      window.ExportRawDataAct->Update();
      ASSERT_TRUE(window.ExportRawDataAct->Enabled());
      window.ExportRawDataAct->Execute();
    });
  }
  static TTreeNode* Node(TTreeNode& node, const std::string& caption) {
    if (node.Text() == caption) return &node;
    for (int i = 0; i < node.Count(); ++i) {
      if (TTreeNode* found = Node(*node.Item(i), caption)) return found;
    }
    return nullptr;
  }
  // The user clicks the node twice: once to select it, once to toggle it.
  static void Toggle(TRawDataCheckForm& form, const std::string& caption) {
    TTreeNode* node = Node(*form.TreeView->Item(0), caption);
    ASSERT_NE(node, nullptr) << caption;
    form.TreeView->UserMouseDown(node);
    form.TreeView->UserMouseDown(node);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
};

TEST_F(TreeAppFormRawDataTest, OnlyTheChosenCurvesFollowTheHeaderAndReadBackAsTheDriveKeepsThem) {
  const std::string file = run_.UserFile("curves.pvl");
  Export(file, [](TRawDataCheckForm& form) {
    const TTreeNode& curves = *form.TreeView->Item(0)->Item(1);
    ASSERT_EQ(curves.Text(), "Curves");
    EXPECT_EQ(curves.StateIndex(), ckChecked);
    const TTreeNode& help = *curves.Item(0);
    EXPECT_EQ(help.Text(), "Help Curves");
    ASSERT_EQ(help.Count(), 1);
    EXPECT_EQ(help.Item(0)->Text(), "Draft (ID 4)");
    EXPECT_EQ(help.Item(0)->StateIndex(), ckUnchecked);
    const TTreeNode& download = *curves.Item(1);
    EXPECT_EQ(download.Text(), "Download Curves");
    ASSERT_EQ(download.Count(), 3);
    EXPECT_EQ(download.Item(1)->Text(), "Return (ID 3)");
    EXPECT_EQ(download.Item(1)->StateIndex(), ckChecked);

    Toggle(form, "Parameters");
    Toggle(form, "Draft (ID 4)");
    Toggle(form, "Return (ID 3)");
    EXPECT_TRUE(form.IsHelpCurveSelected(0));
    EXPECT_FALSE(form.IsDownloadCurveSelected(1));
    EXPECT_TRUE(form.IsCurvesSelected());
  });
  const std::string text = ReadFile(file);
  EXPECT_TRUE(text.starts_with("@FileType,PVL\r\n@FormatVersion,1\r\n\r\n@StartObject,Curve\r\n"))
      << text.substr(0, 80);
  EXPECT_EQ(text.find("@StartObject,Parameter"), std::string::npos);
  const std::vector<ExportedCurve> curves = ReadCurves(text);
  ASSERT_EQ(curves.size(), 3U);
  EXPECT_EQ(curves[0].name, "Draft");
  EXPECT_EQ(curves[0].id, "4");
  EXPECT_EQ(curves[0].image.substr(70), std::string("\1\0\0\0\2\0\0\0\3\0\0\0", 12));
  EXPECT_EQ(curves[1].name, "Feed");
  EXPECT_EQ(curves[2].name, "Lift");
  EXPECT_TRUE(curves[1].image == drive_curves_[1]);
  EXPECT_TRUE(curves[2].image == drive_curves_[0]);
}

TEST_F(TreeAppFormRawDataTest, ByDefaultTheDownloadCurvesFollowTheParameters) {
  const std::string file = run_.UserFile("all.pvl");
  Export(file, [](TRawDataCheckForm& form) {
    EXPECT_FALSE(form.IsHelpCurveSelected(0));
    EXPECT_FALSE(form.IsHelpCurveSelected(1));  // no such curve
  });
  const std::string text = ReadFile(file);
  const size_t parameters = text.find("@StartObject,Parameter");
  const size_t first_curve = text.find("@StartObject,Curve");
  ASSERT_NE(parameters, std::string::npos);
  ASSERT_NE(first_curve, std::string::npos);
  EXPECT_LT(text.rfind("@StartObject,Parameter"), first_curve);
  const std::vector<ExportedCurve> curves = ReadCurves(text);
  ASSERT_EQ(curves.size(), 3U);
  for (size_t i = 0; i < curves.size(); ++i) {
    const std::string& expected = drive_curves_[std::vector<size_t>{1, 2, 0}[i]];
    EXPECT_TRUE(curves[i].image == expected) << curves[i].name;
  }
}

}  // namespace
}  // namespace tav
