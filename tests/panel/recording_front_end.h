// A headless front end that also notes, for every panel it opens, where it
// was placed and the items of its list controls, and for the main panel the
// values of its controls when it closes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host_link/panel_services.h"
#include "panel/main_panel.h"
#include "host/panels/panel_model.h"
#include "host/panels/panel_script.h"

namespace ewtest {

struct OpenedPanel {
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
  // Items of the list controls by label, and the index each showed, as opened.
  std::map<std::string, std::vector<std::string>> items;
  std::map<std::string, int> values;
  // The main panel's place when this panel opened.
  int mainX = 0, mainY = 0, mainWidth = 0, mainHeight = 0;
};

class RecordingFrontEnd : public ewhost::panels::HeadlessFrontEnd {
 public:
  using Control = ewhost::panels::Control;
  using Panel = ewhost::panels::Panel;

  explicit RecordingFrontEnd(ewhost::panels::HeadlessOptions options)
      : HeadlessFrontEnd(std::move(options)) {}

  int open(Panel &panel, int flags) override {
    OpenedPanel seen;
    seen.title = panel.title;
    seen.x = panel.screenX(), seen.y = panel.screenY();
    seen.width = panel.width(), seen.height = panel.height();
    const bool isMain = panel.title == edgewright::kMainPanelTitle;
    if (isMain) main_ = &panel;
    if (Panel *main = main_) {
      seen.mainX = main->screenX(), seen.mainY = main->screenY();
      seen.mainWidth = main->width(), seen.mainHeight = main->height();
    }
    noteLists(panel, &seen.items, &seen.values);
    opened.push_back(seen);
    const int result = HeadlessFrontEnd::open(panel, flags);
    if (isMain) {
      noteLists(panel, &mainItemsAtClose, &mainValuesAtClose);
      main_ = nullptr;
    }
    return result;
  }

  // The first panel opened with that title, or nullptr.
  const OpenedPanel *find(const std::string &title) const {
    for (const OpenedPanel &seen : opened)
      if (seen.title == title) return &seen;
    return nullptr;
  }

  std::vector<OpenedPanel> opened;
  std::map<std::string, std::vector<std::string>> mainItemsAtClose;
  std::map<std::string, int> mainValuesAtClose;

 private:
  // Controls without a label are noted by their place, "@X,Y".
  static void noteLists(const Panel &panel, std::map<std::string, std::vector<std::string>> *items,
                        std::map<std::string, int> *values) {
    for (const auto &control : panel.controls) {
      const std::string name = control->label.empty() ? "@" + std::to_string(control->x) + "," +
                                                            std::to_string(control->y)
                                                      : control->label;
      using ewhost::panels::ControlType;
      if (control->type == ControlType::kPopup || control->type == ControlType::kListBox ||
          control->type == ControlType::kChoice)
        (*items)[name] = control->items();
      if (control->type == ControlType::kEdit || control->type == ControlType::kFile)
        (*items)[name] = {control->text};
      (*values)[name] = control->index;
    }
  }

  Panel *main_ = nullptr;  // the main panel while it is open
};

}  // namespace ewtest
