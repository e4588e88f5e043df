/*
 * Tests the pattern shared by the setup dialogs through a small dialog with one number and one
 * check box. Setup() copies the stored number into a working value, leaving the edit either
 * refuses the text or stores it in that working value, and ApplyNewSetting() writes it back.
 * Cancel asks first if the working value was changed. Message boxes are scripted, so an expected
 * one must be registered before the step that opens it.
 */
#include "edition/forms/setup/zeb_setup_form.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/text/number_text.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/data_test_support.h"
#include "ui/application.h"
#include "ui/controls/check_box.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/keys.h"

namespace tav {
namespace {

// A dialog of one value from 0 to 100 and one check box, on the shared pattern.
class TOneValueDialog : public TZebSetupForm {
 public:
  // Keeps a reference to the caller's number, which therefore has to outlive the dialog.
  TOneValueDialog(TComponent* owner, int& stored)
      : TZebSetupForm(owner, "CancelMsg"), stored_(stored) {
    SetName("OneValueDialog");
    SetClientSize(200, 100);
    ValueEdt = new TEdit(this);
    ValueEdt->SetParent(this);
    FlagChk = new TCheckBox(this);
    FlagChk->SetParent(this);
    BindEdit(*ValueEdt, [this] { ValueEdtExit(); });
  }
  void Setup(TSLDictionary& texts) {
    // The texts must be set before Text() looks up the caption.
    SetTexts(texts);
    SetCaption(Text("Title"));
    value_ = stored_;
    ValueEdt->SetText(std::to_string(value_));
    // Comes last, so that the dialog starts unmodified after being filled.
    ClearModified();
  }
  void ApplyNewSetting() override {
    stored_ = value_;
    CloseWith(mrOk);
  }

  TEdit* ValueEdt;
  TCheckBox* FlagChk;

 private:
  // Refuse() gets the text of the last accepted value to put back, and Store() marks the dialog as
  // modified only if the number differs.
  void ValueEdtExit() {
    const int32_t typed = StrToInt(ValueEdt->Text());
    if (typed < 0 || typed > 100) {
      Refuse(*ValueEdt, Text("RangeMsg"), std::to_string(value_));
    } else {
      Store(value_, typed);
    }
  }

  int& stored_;
  int32_t value_ = 0;
};

class ZebSetupFormTest : public testing::Test {
 protected:
  ZebSetupFormTest() {
    application_.SetDialogs(&dialogs_);
    owner_.SetBounds(100, 100, 600, 400);
    texts_ = &As<TSLDictionary>(
        storage_.Decode("[D /Title 'One value' /RangeMsg 'From 0 to 100' "
                        "/CancelMsg 'Discard the changes?' ]")
            .Get());
    dialog_->Setup(*texts_);
    dialog_->Show();
  }
  // Requires an empty report on the scripted messages at the end of the test.
  ~ZebSetupFormTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  // Types the text into the value edit and leaves it with Enter.
  void Type(const std::string& text) {
    dialog_->ValueEdt->SetFocus();
    dialog_->ValueEdt->UserEditText(text);
    uint16_t key = VK_RETURN;
    dialog_->ValueEdt->OnKeyDown(*dialog_->ValueEdt, key, 0);
    // A key set to 0 means that the edit has consumed the Enter.
    EXPECT_EQ(key, 0);
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  test::TDataStorage storage_;
  TForm owner_{nullptr};
  int stored_ = 40;
  // Must stay declared after owner_ and stored_, which its constructor takes; members are
  // initialised in the order of declaration.
  TOneValueDialog* dialog_ = new TOneValueDialog(&owner_, stored_);
  TRef<TSLDictionary> texts_;
};

TEST_F(ZebSetupFormTest, TheDialogOpensCentredOverItsOwnerWithTheStoredValue) {
  EXPECT_EQ(dialog_->Caption(), "One value");
  EXPECT_EQ(dialog_->ValueEdt->Text(), "40");
  // With the owner at 100, 100 and 600 by 400 in size, this gives 300 for the left edge and 250
  // for the top.
  EXPECT_EQ(dialog_->Left(), 100 + (600 - 200) / 2);
  EXPECT_EQ(dialog_->Top(), 100 + (400 - 100) / 2);
  EXPECT_FALSE(dialog_->Modified());
}

TEST_F(ZebSetupFormTest, ARefusedValueWarnsAndRestoresTheEditWhileOKWritesTheAcceptedOne) {
  dialogs_.ExpectMessage("From 0 to 100", mrOk);
  Type("101");
  EXPECT_EQ(dialog_->ValueEdt->Text(), "40");
  EXPECT_TRUE(dialog_->ValueEdt->Focused());
  Type("100");
  // The accepted 100 is held in the dialog until OK writes it.
  EXPECT_EQ(stored_, 40);
  dialog_->ApplyNewSetting();
  EXPECT_EQ(stored_, 100);
  EXPECT_EQ(dialog_->ModalResult(), mrOk);
}

TEST_F(ZebSetupFormTest, LeavingAnEditUnchangedLetsCancelCloseAtOnce) {
  Type("40");
  // "040" reads as 40, so it is the number that is compared and not the text.
  Type("040");
  EXPECT_FALSE(dialog_->Modified());
  dialog_->CancelBtnClick();
  EXPECT_FALSE(dialog_->Visible());
  EXPECT_EQ(dialog_->ModalResult(), mrCancel);
}

TEST_F(ZebSetupFormTest, CancelAsksAfterAChangedValueAndYesClosesWithoutWriting) {
  Type("50");
  EXPECT_TRUE(dialog_->Modified());
  dialogs_.ExpectMessage("Discard the changes?", mrNo);
  dialog_->CancelBtnClick();
  // After No the dialog goes on with its 50; the later Yes discards that and the 70 as well.
  EXPECT_TRUE(dialog_->Visible());
  Type("70");
  dialogs_.ExpectMessage("Discard the changes?", mrYes);
  dialog_->CancelBtnClick();
  EXPECT_FALSE(dialog_->Visible());
  EXPECT_EQ(dialog_->ModalResult(), mrCancel);
  EXPECT_EQ(stored_, 40);
}

TEST_F(ZebSetupFormTest, ATickAloneLetsCancelCloseAtOnce) {
  // The box is not bound to Store(), so ticking it leaves the dialog unmodified.
  dialog_->FlagChk->SetChecked(true);
  EXPECT_FALSE(dialog_->Modified());
  dialog_->CancelBtnClick();
  EXPECT_FALSE(dialog_->Visible());
}

}  // namespace
}  // namespace tav
