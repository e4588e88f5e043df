#include "tests/edition/forms/zeb_app_form_fixture.h"

#include <gtest/gtest.h>

#include "tests/support/hex_text.h"
#include "ui/keys.h"

namespace tav::test {

ZebAppFormFixture::ZebAppFormFixture() {
  application_.SetDialogs(&dialogs_);
  zeb_manager_.LoadLanguages("archive://Archives\\ObjectLoader\\ZebLangDef.stx");
  zeb_manager_.LoadMotorTypes("archive://Archives\\ObjectLoader\\ZebMotData.stx");
  zeb_manager_.SetLanguage("English");
  EditionShell = &shell_;
  form_ = std::make_unique<TZebAppForm>(nullptr, manager_);
}

ZebAppFormFixture::~ZebAppFormFixture() {
  form_.reset();
  EditionShell = nullptr;
  EXPECT_EQ(dialogs_.Verify(), "");
}

TZebService& ZebAppFormFixture::Bound() {
  TDevice& device = OpenZeb();
  EXPECT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  EXPECT_TRUE(StatusPolls(1));
  form_->UpdateDevice();
  SentAfter(service);
  Requests();
  return service;
}

ZebAppFormFixture::Strings ZebAppFormFixture::Requests() {
  const Strings all = line_.drive.Requests();
  Strings requests;
  for (size_t i = requested_; i < all.size(); ++i) {
    const std::string hex = Hex(all[i]);
    if (hex != "03 00" && hex != "8C 03") requests.push_back(hex);
  }
  requested_ = all.size();
  return requests;
}

bool ZebAppFormFixture::RequestArrives(const std::string& prefix) {
  const size_t from = requested_;
  return PumpUntil([&] {
    const Strings all = line_.drive.Requests();
    for (size_t i = from; i < all.size(); ++i) {
      if (Hex(all[i]).starts_with(prefix)) return true;
    }
    return false;
  });
}

void ZebAppFormFixture::Type(TEdit& edit, const std::string& text) {
  edit.SetFocus();
  edit.UserEditText(text);
  uint16_t key = VK_RETURN;
  edit.OnKeyDown(edit, key, 0);
  EXPECT_EQ(key, 0);
}

}  // namespace tav::test
