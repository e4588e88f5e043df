/*
 * Passes the phases of a column drag to three overridable methods, each of which fires its event
 * where a handler is set.
 */
#include "ui/lists/exp_list_view.h"

namespace tav {

void TExpListView::UserColumnTrack(TColumnTrack track, int column, int width) {
  TListView::UserColumnTrack(track, column, width);
  // The base call has stored the width at the designed text size, and the events carry that one: a
  // drag to 150 at text scale 1.5 reports 100.
  if (column >= 0 && column < ColumnCount() && width >= 0) width = Column(column).Width;
  switch (track) {
    case ctBeginTrack:
      BeginColumnResize(column, width);
      break;
    case ctTrack:
      ColumnResize(column, width);
      break;
    case ctEndTrack:
      EndColumnResize(column, width);
      break;
  }
}

void TExpListView::BeginColumnResize(int column, int width) {
  if (OnBeginColumnResize) OnBeginColumnResize(*this, column, width);
}

void TExpListView::EndColumnResize(int column, int width) {
  if (OnEndColumnResize) OnEndColumnResize(*this, column, width);
}

void TExpListView::ColumnResize(int column, int width) {
  if (OnColumnResize) OnColumnResize(*this, column, width);
}

}  // namespace tav
