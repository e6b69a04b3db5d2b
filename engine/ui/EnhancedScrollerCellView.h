#pragma once
// The base of every view a recycling scroller shows in a cell. Views are recycled by
// template: cellIdentifier names the template (empty: the template object itself).

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Registry;

class EnhancedScrollerCellView : public Component {
 public:
  static void Register(Registry& r);

  const std::string& cellIdentifier() const { return cellIdentifier_; }
  void SetCellIdentifier(std::string id) { cellIdentifier_ = std::move(id); }
  // The cell it shows (cellIndex) and the data behind it (dataIndex); the same in a list
  // that does not loop.
  int cellIndex = 0;
  int dataIndex = 0;
  // Shown in a cell now (false while waiting to be recycled).
  bool active = false;

  // Fill the view again from the data it shows.
  virtual void RefreshCellView() {}

 private:
  friend class EnhancedScroller;
  std::string cellIdentifier_;
  const Object* template_ = nullptr;  // the template it was made from (compared, never read)
};

}  // namespace engine
