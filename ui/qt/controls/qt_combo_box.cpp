#include "ui/qt/controls/qt_combo_box.h"

#include <QtWidgets/QComboBox>
#include <algorithm>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_fit.h"

namespace tav {

namespace {

// Tells the model when its list opens and closes, until the model goes: a widget torn down with
// its list open closes it after the model's end.
class TDropDownComboBox : public QComboBox {
 public:
  TDropDownComboBox(TComboBox& control, QWidget* parent) : QComboBox(parent), control_(&control) {}

  void Detach() { control_ = nullptr; }
  void showPopup() override {
    if (control_) control_->UserDropDown(true);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (control_) control_->UserDropDown(false);
  }

 private:
  TComboBox* control_;
};

}  // namespace

TQtComboBox::TQtComboBox(TComboBox& control)
    : TQtControl(control, new TDropDownComboBox(control, ParentWidget(control))),
      combo_box_(control),
      widget_(static_cast<QComboBox*>(Widget())) {
  widget_->setEditable(control.Style == csDropDown);
  widget_->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(widget_, &QComboBox::activated, Context(),
                   [this](int index) { UserAction([&] { combo_box_.UserSelect(index); }); });
  QObject::connect(widget_, &QComboBox::editTextChanged, Context(), [this](const QString& text) {
    UserAction([&] { combo_box_.UserEditText(FromQString(text)); });
  });
}

TQtComboBox::~TQtComboBox() { static_cast<TDropDownComboBox*>(widget_)->Detach(); }

void TQtComboBox::Apply(TAspect aspect, int) {
  if (aspect != asItems && aspect != asSelection) return;
  if (aspect == asItems) {
    widget_->clear();
    const TStrings& items = combo_box_.Items();
    for (int i = 0; i < items.Count(); ++i) widget_->addItem(ToQString(items[i]));
  }
  widget_->setCurrentIndex(combo_box_.ItemIndex());
  if (widget_->isEditable()) widget_->setEditText(ToQString(combo_box_.Text()));
}

int TQtComboBox::TextWidth() const {
  // As wide as its longest item, so that it keeps its width whichever is chosen.
  int width = TextFitWidth(*widget_);
  for (int i = 0; i < widget_->count(); ++i) {
    width = std::max(width, ComboBoxWidth(*widget_, widget_->itemText(i)));
  }
  return width;
}

}  // namespace tav
