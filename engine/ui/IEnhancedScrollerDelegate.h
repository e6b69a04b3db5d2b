#pragma once
// What a recycling scroller asks of whoever feeds it: how many cells, how long each is
// along the scroll direction, and a filled cell view for a data index (taken from the
// scroller's GetCellView so recycled views are reused).

namespace engine {

class EnhancedScroller;
class EnhancedScrollerCellView;

class IEnhancedScrollerDelegate {
 public:
  virtual ~IEnhancedScrollerDelegate() = default;
  virtual int GetNumberOfCells(EnhancedScroller& scroller) = 0;
  virtual float GetCellViewSize(EnhancedScroller& scroller, int dataIndex) = 0;
  virtual EnhancedScrollerCellView* GetCellView(EnhancedScroller& scroller, int dataIndex, int cellIndex) = 0;
};

}  // namespace engine
