#include "winapp/window_layout.h"

#include <algorithm>

namespace qb::winapp {

namespace {

// The design, at 96 DPI.
constexpr int kLabelColumn = 60;  // the boxes start at 8 + 60 + 4 = 72
constexpr int kBoxHeight = 33;
constexpr int kBrowseWidth = 74;
constexpr int kBrowseHeight = 31;
constexpr int kBrowseGap = 4;
constexpr int kRightMargin = 13;
constexpr int kLogTop = 104;
constexpr int kLogBottomGap = 4;  // to the row of the check option and What was lost
constexpr int kOptionRowHeight = 25;
constexpr int kOptionRowGap = 4;  // to the progress bar
constexpr int kWhatWasLostWidth = 113;
constexpr int kLeastLogHeight = 40;
constexpr int kProgressHeight = 17;
constexpr int kPanelHeight = 41;
constexpr int kButtonTop = 8;
constexpr int kButtonHeight = 25;
constexpr int kAboutWidth = 75;
constexpr int kAboutRightMargin = 8;
constexpr int kOpenRight = 272 + 161;  // the right edge of Open Export Directory

}  // namespace

int Scaled(int length, int dpi) { return (length * dpi + (length >= 0 ? 48 : -48)) / 96; }

ControlRects LayOut(int clientWidth, int clientHeight, int dpi, int labelWidth) {
  const auto s = [dpi](int length) { return Scaled(length, dpi); };
  const int w = clientWidth;
  const int h = clientHeight;
  ControlRects r;
  const int labelColumn = std::max(s(kLabelColumn), labelWidth);
  const int boxLeft = s(8) + labelColumn + s(kBrowseGap);
  const int browseLeft = w - s(kRightMargin) - s(kBrowseWidth);
  const int boxWidth = std::max(0, browseLeft - s(kBrowseGap) - boxLeft);
  // The import path's Browse makes room for Find at the right edge.
  const int browseDataLeft = browseLeft - s(kBrowseGap) - s(kBrowseWidth);
  r.dataDirLabel = {s(8), s(8), labelColumn, s(15)};
  r.dataDirBox = {boxLeft, s(8), std::max(0, browseDataLeft - s(kBrowseGap) - boxLeft),
                  s(kBoxHeight)};
  r.browseDataDir = {browseDataLeft, s(8 + kBoxHeight - kBrowseHeight), s(kBrowseWidth),
                     s(kBrowseHeight)};
  r.findStores = {browseLeft, s(8 + kBoxHeight - kBrowseHeight), s(kBrowseWidth), s(kBrowseHeight)};
  // In the gap between the path rows, under the box and its buttons.
  r.storeNote = {boxLeft, s(8 + kBoxHeight), std::max(0, w - s(kRightMargin) - boxLeft), s(15)};
  r.exportLabel = {s(8), s(56), labelColumn, s(15)};
  r.exportBox = {boxLeft, s(56), boxWidth, s(kBoxHeight)};
  r.browseExport = {browseLeft, s(56 + kBoxHeight - kBrowseHeight), s(kBrowseWidth),
                    s(kBrowseHeight)};
  r.logLabel = {s(8), s(89), labelColumn, s(15)};

  const int panelTop = h - s(kPanelHeight);
  const int progressTop = panelTop - s(kProgressHeight);
  const int optionTop = progressTop - s(kOptionRowGap) - s(kOptionRowHeight);
  r.logBox = {s(6), s(kLogTop), std::max(0, w - s(6) - s(11)),
              std::max(0, optionTop - s(kLogBottomGap) - s(kLogTop))};
  // The check option from x 8 up to What was lost, which stands under the log box's right edge.
  r.whatWasLost = {w - s(11) - s(kWhatWasLostWidth), optionTop, s(kWhatWasLostWidth),
                   s(kOptionRowHeight)};
  r.checkExport = {s(8), optionTop, std::max(0, r.whatWasLost.x - s(8) - s(8)),
                   s(kOptionRowHeight)};
  r.progressBar = {0, progressTop, w, s(kProgressHeight)};
  r.buttonPanel = {0, panelTop, w, s(kPanelHeight)};
  const int buttonTop = panelTop + s(kButtonTop);
  r.go = {s(8), buttonTop, s(81), s(kButtonHeight)};
  r.cancel = {s(92), buttonTop, s(75), s(kButtonHeight)};
  r.done = {s(172), buttonTop, s(75), s(kButtonHeight)};
  r.openExportDir = {s(272), buttonTop, s(161), s(kButtonHeight)};
  r.about = {std::max(s(kOpenRight + kAboutRightMargin), w - s(kAboutRightMargin) - s(kAboutWidth)),
             buttonTop, s(kAboutWidth), s(kButtonHeight)};
  return r;
}

window::Size LeastClientSize(int dpi) {
  const auto s = [dpi](int length) { return Scaled(length, dpi); };
  return {s(kOpenRight + kAboutRightMargin + kAboutWidth + kAboutRightMargin),
          s(kLogTop + kLeastLogHeight + kLogBottomGap + kOptionRowHeight + kOptionRowGap +
            kProgressHeight + kPanelHeight)};
}

}  // namespace qb::winapp
