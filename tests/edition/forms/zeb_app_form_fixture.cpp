/*
 * Builds the table window over a simulated drive and reads the drive's request log from a shared
 * position, requested_, which Requests() advances and RequestArrives() only reads.
 */
#include "tests/edition/forms/zeb_app_form_fixture.h"

#include "tests/support/hex_text.h"

namespace tav::test {

ZebAppFormFixture::ZebAppFormFixture() {
  zeb_manager_.LoadMotorTypes("archive://Archives\\ObjectLoader\\ZebMotData.stx");
  zeb_manager_.SetLanguage("English");
  EditionShell = &shell_;
  form_ = std::make_unique<TZebAppForm>(nullptr, manager_);
}

ZebAppFormFixture::~ZebAppFormFixture() {
  // The window goes first, while the shell and the manager it was built with still exist.
  form_.reset();
  EditionShell = nullptr;
}

TZebService& ZebAppFormFixture::Bound() {
  TZebService& service = Service();
  form_->UpdateDevice();
  SentAfter(service);
  // The result is dropped on purpose: the call moves requested_ past the start-up traffic, so a
  // test sees only what it causes.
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
  // Requests already logged but not yet fetched count too, and a later Requests() still returns
  // the match.
  const size_t from = requested_;
  return PumpWithLoop([&] {
    const Strings all = line_.drive.Requests();
    for (size_t i = from; i < all.size(); ++i) {
      if (Hex(all[i]).starts_with(prefix)) return true;
    }
    return false;
  });
}

}  // namespace tav::test
